// The parameter tables of the 43 multi-effect types: per parameter the caption, the largest
// stored value, the text rule and the value a freshly selected type starts with. Captions
// are kept exactly as users know them, odd spellings and blanks included. Array names follow
// the type names: "->" and "-" between two effects read "To", "/" reads "And".
#include "params/MfxTypeTables.h"

namespace patchora {
namespace {

// {label, maximum, text rule, initial}
constexpr MfxParameter kStereoEqualizer[] = {
    {"Low Freq", 1, 1, 0},
    {"Low Gain", 30, 2, 22},
    {"High Freq", 1, 3, 1},
    {"High Gain", 30, 2, 19},
    {"Mid 1 Freq", 16, 4, 7},
    {"Mid 1 Q", 4, 5, 0},
    {"Mid 1 Gain", 30, 2, 17},
    {"Mid 2 Freq", 16, 4, 16},
    {"Mid 2 Q", 4, 5, 0},
    {"Mid 2 Gain", 30, 2, 16},
    {"Level", 127, 0, 127},
};

// Six parameters at block bytes 1-6, the same rows as kDistortion except Amp Type, which starts at
// 0 here and at 3 there.
constexpr MfxParameter kOverdrive[] = {
    {"Drive", 127, 0, 127},
    {"Level", 127, 0, 127},
    {"Low Gain", 30, 2, 15},
    {"High Gain", 30, 2, 15},
    {"Amp Type", 3, 6, 0},
    {"Pan", 127, 7, 64},
};

// Amp Type starts at 3, the largest value its maximum allows.
constexpr MfxParameter kDistortion[] = {
    {"Drive", 127, 0, 127},
    {"Level", 127, 0, 127},
    {"Low Gain", 30, 2, 15},
    {"High Gain", 30, 2, 15},
    {"Amp Type", 3, 6, 3},
    {"Pan", 127, 7, 64},
};

// Manual and Rate stop at 125, not 127; Rate shares text rule 9 with the other rate rows, while
// Manual has rule 8.
constexpr MfxParameter kPhaser[] = {
    {"Manual", 125, 8, 30},
    {"Rate", 125, 9, 19},
    {"Depth", 127, 0, 64},
    {"Resonance", 127, 0, 0},
    {"Mix Level", 127, 0, 127},
    {"Pan", 127, 7, 64},
    {"Level", 127, 0, 127},
};

// The eight band gains share range 0-30, rule 2 and initial 15, the middle of that range; the Q
// caption keeps its leading blank.
constexpr MfxParameter kSpectrum[] = {
    {"Band Gain 1", 30, 2, 15},
    {"Band Gain 2", 30, 2, 15},
    {"Band Gain 3", 30, 2, 15},
    {"Band Gain 4", 30, 2, 15},
    {"Band Gain 5", 30, 2, 15},
    {"Band Gain 6", 30, 2, 15},
    {"Band Gain 7", 30, 2, 15},
    {"Band Gain 8", 30, 2, 15},
    {" Q", 4, 5, 0},
    {"Pan", 127, 7, 64},
    {"Level", 127, 0, 127},
};

// Only five parameters, so InitialMfxBlock leaves bytes 6 onward at zero.
constexpr MfxParameter kEnhancer[] = {
    {"Sensitivity", 127, 0, 127},
    {"Mix Level", 127, 0, 64},
    {"Low Gain", 30, 2, 15},
    {"High Fain", 30, 2, 15},
    {"Level", 127, 0, 127},
};

// Filter Type and Polarity are 0-1 switches under rules 10 and 11; Sensitivity starts at 0 here
// and at 127 in the enhancer.
constexpr MfxParameter kAutoWah[] = {
    {"Filter Type", 1, 10, 0},
    {"Sensitivity", 127, 0, 0},
    {"Manual", 127, 0, 64},
    {"Peak", 127, 0, 100},
    {"Rate", 125, 9, 19},
    {"Depth", 127, 0, 64},
    {"Polarity", 1, 11, 0},
    {"Level", 127, 0, 127},
};

// The Low Frq and High Frq rows mirror each other (slow 39, fast 121, accel 10 of 15); Speed at
// byte 10 is a 0-1 switch under rule 12.
constexpr MfxParameter kRotary[] = {
    {"Low Frq Slow", 125, 9, 39},
    {"Low Frq Fast", 125, 9, 121},
    {"Low Frq Accel", 15, 0, 10},
    {"Low Frq Level", 127, 0, 127},
    {"High Frq Slow", 125, 9, 39},
    {"High Frq Fast", 125, 9, 121},
    {"High Frq Accel", 15, 0, 10},
    {"High Frq Level", 127, 0, 127},
    {"Separation", 127, 0, 127},
    {"Speed", 1, 12, 0},
    {"Level", 127, 0, 127},
};

// Post Gain takes four values under rule 13, the rule also used by the limiter's Post Gain, which
// starts at 1, and the LOFI's, which starts at 2.
constexpr MfxParameter kCompressor[] = {
    {"Attack Time", 127, 0, 64},
    {"Sustain", 127, 0, 127},
    {"Post Gain", 3, 13, 0},
    {"Low Gain", 30, 2, 15},
    {"High Gain", 30, 2, 15},
    {"Pan", 127, 7, 64},
    {"Level", 127, 0, 127},
};

// Compress Ratio has four values (0-3) under rule 14 and starts at 2.
constexpr MfxParameter kLimiter[] = {
    {"Threshold", 127, 0, 64},
    {"Compress Ratio", 3, 14, 2},
    {"Release Time", 127, 0, 32},
    {"Post Gain", 3, 13, 1},
    {"Low Gain", 30, 2, 15},
    {"High Gain", 30, 2, 15},
    {"Pan", 127, 7, 64},
    {"Level", 127, 0, 127},
};

// Depth Deviation runs 0-40 under rule 16 and starts at 20, the middle. FX balance uses rule 17
// over 0-100 and starts at 50, as does every balance row with rule 17.
constexpr MfxParameter kHexaChorus[] = {
    {"Pre Delay", 125, 15, 5},
    {"Rate", 125, 9, 9},
    {"Depth", 127, 0, 20},
    {"Pre Delay Deviat", 20, 0, 0},
    {"Depth Deviation", 40, 16, 20},
    {"Pan Deviation", 20, 0, 20},
    {"FX balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// Tremolo Phase runs 0-90 under rule 18 and starts at its maximum, as does every phase row with
// rule 18.
constexpr MfxParameter kTremoloChorus[] = {
    {"Pre Delay", 125, 15, 0},
    {"Chorus Rate", 125, 9, 9},
    {"Chorus Depth", 127, 0, 50},
    {"Tremolo Phase", 90, 18, 90},
    {"Tremolo Rate", 125, 9, 39},
    {"Tremolo Separ", 127, 0, 127},
    {"FX Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// The first three rows match the hexa-chorus except that Pre Delay starts at 10 instead of 5; the
// fourth row is Phase.
constexpr MfxParameter kSpaceD[] = {
    {"Pre Delay", 125, 15, 10},
    {"Rate", 125, 9, 9},
    {"Depth", 127, 0, 20},
    {"Phase", 90, 18, 90},
    {"Low Gain", 30, 2, 15},
    {"High Gain", 30, 2, 15},
    {"FX Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// Filter Type has three values under rule 19 and starts at 2; Cutoff Freq uses rule 4 over 0-16
// with initial 7, like the equalizer's mid frequencies.
constexpr MfxParameter kStereoChorus[] = {
    {"Pre Delay", 125, 15, 10},
    {"Rate", 125, 9, 9},
    {"Depth", 127, 0, 20},
    {"Phase", 90, 18, 90},
    {"Filter Type", 2, 19, 2},
    {"Cutoff Freq", 16, 4, 7},
    {"Low Gain", 30, 2, 15},
    {"High Gain", 30, 2, 15},
    {"FX Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// Eleven parameters at bytes 1-11; the Pre Delay caption keeps a trailing blank, and Feedback runs
// 0-98 under rule 20 from 89.
constexpr MfxParameter kStereoFlanger[] = {
    {"Pre Delay ", 125, 15, 10},
    {"Rate", 125, 9, 9},
    {"Depth", 127, 0, 50},
    {"Feedback", 98, 20, 89},
    {"Phase", 90, 18, 90},
    {"Filter Type", 2, 19, 2},
    {"Cutoff Freq", 16, 4, 7},
    {"Low Gain", 30, 2, 15},
    {"High Gain", 30, 2, 15},
    {"FX Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// Step Rate uses rule 21 over 0-125, separate from rule 9 of the Rate row above it.
constexpr MfxParameter kStepFlanger[] = {
    {"Pre Delay ", 125, 15, 5},
    {"Rate", 125, 9, 9},
    {"Depth", 127, 0, 50},
    {"Feedback", 98, 20, 89},
    {"Phase", 90, 18, 90},
    {"Step Rate", 125, 21, 49},
    {"Low Gain", 30, 2, 15},
    {"High Gain", 30, 2, 15},
    {"FX Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// Both delay times run 0-126 under rule 22 and start at their maximum; HF Dump uses rule 4 over
// 0-17, one step more than Cutoff Freq's 0-16.
constexpr MfxParameter kStereoDelay[] = {
    {"Delay Time Left", 126, 22, 126},
    {"Delay Time Right", 126, 22, 126},
    {"Feedback", 98, 20, 59},
    {"Feadback Mode", 1, 23, 0},
    {"Phase Left", 1, 24, 0},
    {"Phase Right", 1, 24, 0},
    {"HF Dump", 17, 4, 17},
    {"Low Gain", 30, 2, 15},
    {"High Gain", 30, 2, 15},
    {"FX Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// Twelve parameters fill every parameter byte, 1 to kMfxMaxParameters, so none is left over.
constexpr MfxParameter kModulationDelay[] = {
    {"Delay Time Left", 126, 22, 126},
    {"Delay Time Right", 126, 22, 126},
    {"Feedback", 98, 20, 59},
    {"Feedback Mode", 1, 23, 0},
    {"Rate", 125, 9, 19},
    {"Depth", 127, 0, 20},
    {"Phase", 90, 18, 90},
    {"HF Dump", 17, 4, 17},
    {"Low Gain", 30, 2, 15},
    {"High Gain", 30, 2, 15},
    {"FX Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// Tap times use rule 25 over 0-125, not the rule 22 of the stereo delays; twelve rows again fill
// bytes 1-12.
constexpr MfxParameter kTripleTabDelay[] = {
    {"Delay Time Center", 125, 25, 115},
    {"Delay Time Left", 125, 25, 10},
    {"Delay Time Right", 125, 25, 60},
    {"Feedback", 98, 20, 59},
    {"Center Level", 127, 0, 127},
    {"Left Level", 127, 0, 127},
    {"Right Level", 127, 0, 127},
    {"HF Dump", 17, 4, 17},
    {"Low Gain", 30, 2, 15},
    {"High Gain", 30, 2, 15},
    {"FX Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// Tap times start at 115, 90, 60 and 10, falling from Delay Time 1 to Delay Time 4.
constexpr MfxParameter kQuadrupleTapDelay[] = {
    {"Delay Time 1", 125, 25, 115},
    {"Delay Time 2", 125, 25, 90},
    {"Delay Time 3", 125, 25, 60},
    {"Delay Time 4", 125, 25, 10},
    {"Level 1", 127, 0, 127},
    {"Level 2", 127, 0, 127},
    {"Level 3", 127, 0, 127},
    {"Level 4", 127, 0, 127},
    {"Feedback", 98, 20, 59},
    {"HF Dump", 17, 4, 17},
    {"FX Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// Delay Time stops at 115 under rule 25, below the 125 of the tap delays that share the rule.
constexpr MfxParameter kTimeControlDelay[] = {
    {"Delay Time", 115, 25, 10},
    {"Acceleration", 15, 0, 10},
    {"Feedback", 98, 20, 59},
    {"HF Dump", 17, 4, 17},
    {"Pan", 127, 7, 64},
    {"Low Gain", 30, 2, 15},
    {"High Gain", 30, 2, 15},
    {"FX Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// Twelve rows. The first pre delay runs 0-126 and Pre Delay B runs 0-125 under the same rule 22;
// the coarse pitches run 0-36 from 24, and Level Balance uses rule 35 over 0-100.
constexpr MfxParameter kTwoVoicePitchShift[] = {
    {"Pitch A Coarse", 36, 27, 24},
    {"Pitch A Fine", 100, 28, 50},
    {"Pan A", 127, 7, 64},
    {"Pre Delay ", 126, 22, 0},
    {"Pitch B Coarse", 36, 27, 24},
    {"Pitch B Fine", 100, 28, 50},
    {"Pan B", 127, 7, 64},
    {"Pre Delay B ", 125, 22, 0},
    {"Pitch Sh Mode", 4, 26, 0},
    {"Level Balance", 100, 35, 50},
    {"FX Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// Pitch Sh Mode has five values under rule 26, the rule the slicer's pattern and attack rows also
// use.
constexpr MfxParameter kFeedbackPitchShift[] = {
    {"Pitch Coarse", 36, 27, 24},
    {"Pitch Fine", 100, 28, 50},
    {"Feedback", 98, 20, 59},
    {"Pre Delay", 126, 22, 0},
    {"Pitch Sh Mode", 4, 26, 0},
    {"Pan", 127, 7, 64},
    {"Low Gain", 30, 2, 15},
    {"High Gain", 30, 2, 15},
    {"FX Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// Reverb Type has six values under rule 29; the gated reverb's type row has four values under rule
// 30.
constexpr MfxParameter kReverb[] = {
    {"Reverb Type", 5, 29, 0},
    {"Pre Delay", 125, 15, 10},
    {"Reverb Time", 127, 0, 10},
    {"HF Dump", 17, 4, 17},
    {"Low Gain", 30, 2, 15},
    {"High Gain", 30, 2, 15},
    {"FX Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// Gate Time runs 0-99 under rule 33; the FX Balance caption keeps a trailing blank.
constexpr MfxParameter kGatedReverb[] = {
    {"Reverb Type", 3, 30, 0},
    {"Pre Delay", 125, 15, 10},
    {"Gate Time", 99, 33, 10},
    {"Low Gain", 30, 2, 15},
    {"High Gain", 30, 2, 15},
    {"FX Balance ", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// The OD rows take bytes 1-2, the chorus rows bytes 3-6 and Level byte 7.
constexpr MfxParameter kOverdriveToChorus[] = {
    {"OD Drive", 127, 0, 64},
    {"OD Pan", 127, 7, 64},
    {"Chorus Pre Delay", 125, 15, 10},
    {"Chorus Rate", 125, 9, 9},
    {"Chorus Depth", 127, 0, 20},
    {"Chorus Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// The same OD rows as above; the flanger rows take bytes 3-7, so Level lands at byte 8.
constexpr MfxParameter kOverdriveToFlanger[] = {
    {"OD Drive", 127, 0, 64},
    {"OD Pan", 127, 7, 64},
    {"Flanger Pre Delay", 125, 15, 10},
    {"Flanger Rate", 125, 9, 9},
    {"Flanger Depth", 127, 0, 40},
    {"Flanger Feedback", 98, 20, 89},
    {"Flanger Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// Delay Time starts at 10 of 0-126, unlike the stereo delays, which start at 126.
constexpr MfxParameter kOverdriveToDelay[] = {
    {"OD Drive", 127, 0, 64},
    {"OD Pan", 127, 7, 64},
    {"Delay Time", 126, 22, 10},
    {"Delay Feedback", 98, 20, 59},
    {"Delay HF Dump", 17, 4, 17},
    {"Delay Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// Row for row the same as kOverdriveToChorus apart from the DS captions and a drive that starts at
// 127 instead of 64.
constexpr MfxParameter kDistortionToChorus[] = {
    {"DS Drive", 127, 0, 127},
    {"DS Pan", 127, 7, 64},
    {"Chorus Pre Delay", 125, 15, 10},
    {"Chorus Rate", 125, 9, 9},
    {"Chorus Depth", 127, 0, 20},
    {"Chorus Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// Differs from kOverdriveToFlanger only in captions and the drive's start of 127.
constexpr MfxParameter kDistortionToFlanger[] = {
    {"DS Drive", 127, 0, 127},
    {"DS Pan", 127, 7, 64},
    {"Flanger Pre Delay", 125, 15, 10},
    {"Flanger Rate", 125, 9, 9},
    {"Flanger Depth", 127, 0, 40},
    {"Flanger Feedback", 98, 20, 89},
    {"Flanger Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// Differs from kOverdriveToDelay only in captions and the drive's start of 127.
constexpr MfxParameter kDistortionToDelay[] = {
    {"DS Drive", 127, 0, 127},
    {"DS Pan", 127, 7, 64},
    {"Delay Time", 126, 22, 10},
    {"Delay Feedback", 98, 20, 59},
    {"Delay HF Dump", 17, 4, 17},
    {"Delay Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// The enhancer rows keep the enhancer type's starting values, sensitivity 127 and mix 64.
constexpr MfxParameter kEnhancerToChorus[] = {
    {"Enhancer Sens", 127, 0, 127},
    {"Enhancer Mix", 127, 0, 64},
    {"Chorus Pre Delay", 125, 15, 10},
    {"Chorus Rate", 125, 9, 9},
    {"Chorus Depth", 127, 0, 20},
    {"Chorus Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

constexpr MfxParameter kEnhancerToFlanger[] = {
    {"Enhancer Sens", 127, 0, 127},
    {"Enhancer Mix", 127, 0, 64},
    {"Flanger Pre Delay", 125, 15, 10},
    {"Flanger Rate", 125, 9, 9},
    {"Flanger Depth", 127, 0, 40},
    {"Flanger Feedback", 98, 20, 89},
    {"Flanger Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

constexpr MfxParameter kEnhancerToDelay[] = {
    {"Enhancer Sens", 127, 0, 127},
    {"Enhancer Mix", 127, 0, 64},
    {"Delay Time", 126, 22, 10},
    {"Delay Feedback", 98, 20, 59},
    {"Delay HF Dump", 17, 4, 17},
    {"Delay Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// Chorus rows at bytes 1-4, delay rows at 5-8, Level at 9.
constexpr MfxParameter kChorusToDelay[] = {
    {"Chorus Delay", 125, 15, 10},
    {"Chorus Rate", 125, 9, 9},
    {"Chorus Depth", 127, 0, 20},
    {"Chorus Balance", 100, 17, 50},
    {"Delay Time", 126, 22, 10},
    {"Delay Feedback", 98, 20, 59},
    {"Delay HF Dump", 17, 4, 17},
    {"Delay Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// The rate caption's trailing blank and the double blank in the second feedback caption match
// kFlangerAndDelay.
constexpr MfxParameter kFlangerToDelay[] = {
    {"Flanger Pre Delay", 125, 15, 10},
    {"Flangeer Rate ", 125, 9, 9},
    {"Flanger Depth", 127, 0, 40},
    {"Flanger Feedback", 98, 20, 89},
    {"Flanger Balance", 100, 17, 50},
    {"Delay Time", 126, 22, 10},
    {"Delay  Feedback", 98, 20, 59},
    {"Delay HF Dump", 17, 4, 17},
    {"Delay Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// The same rows as kChorusAndFlanger except that Flanger Pre Delay starts at 10 instead of 50.
constexpr MfxParameter kChorusToFlanger[] = {
    {"Chorus Pre Delay", 125, 15, 10},
    {"Chorus Rate", 125, 9, 9},
    {"Chorus Depth", 127, 0, 20},
    {"Chorus Balance", 100, 17, 50},
    {"Flanger Pre Delay", 125, 15, 10},
    {"Flanger Rate", 125, 9, 9},
    {"Flanger Depth", 127, 0, 40},
    {"Flanger Feedback", 98, 20, 89},
    {"Flanger Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// The same rows and starting values as kChorusToDelay; only the type number and name tell them
// apart.
constexpr MfxParameter kChorusAndDelay[] = {
    {"Chorus Delay", 125, 15, 10},
    {"Chorus Rate", 125, 9, 9},
    {"Chorus Depth", 127, 0, 20},
    {"Chorus Balance", 100, 17, 50},
    {"Delay Time", 126, 22, 10},
    {"Delay Feedback", 98, 20, 59},
    {"Delay HF Dump", 17, 4, 17},
    {"Delay Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// Differs from kFlangerToDelay only in Delay Time, which starts at 50 instead of 10.
constexpr MfxParameter kFlangerAndDelay[] = {
    {"Flanger Pre Delay", 125, 15, 10},
    {"Flangeer Rate ", 125, 9, 9},
    {"Flanger Depth", 127, 0, 40},
    {"Flanger Feedback", 98, 20, 89},
    {"Flanger Balance", 100, 17, 50},
    {"Delay Time", 126, 22, 50},
    {"Delay  Feedback", 98, 20, 59},
    {"Delay HF Dump", 17, 4, 17},
    {"Delay Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

constexpr MfxParameter kChorusAndFlanger[] = {
    {"Chorus Pre Delay", 125, 15, 10},
    {"Chorus Rate", 125, 9, 9},
    {"Chorus Depth", 127, 0, 20},
    {"Chorus Balance", 100, 17, 50},
    {"Flanger Pre Delay", 125, 15, 50},
    {"Flanger Rate", 125, 9, 9},
    {"Flanger Depth", 127, 0, 40},
    {"Flanger Feedback", 98, 20, 89},
    {"Flanger Balance", 100, 17, 50},
    {"Level", 127, 0, 127},
};

// S-Rate Down uses rule 36 over 0-3; Output is a 0-1 switch under rule 31 that starts at 1.
constexpr MfxParameter kLofi[] = {
    {"Bit Down", 7, 0, 2},
    {"S-Rate Down", 3, 36, 2},
    {"Post Gain", 3, 13, 2},
    {"Low Gain", 30, 2, 15},
    {"High Gain", 30, 2, 15},
    {"Output", 1, 31, 1},
    {"Level", 127, 0, 127},
};

// Rate uses rule 34 here, not the rule 9 of the other Rate rows; Reset is a 0-1 switch under rule
// 32.
constexpr MfxParameter kSlicer[] = {
    {"Timing Pattern", 33, 26, 3},
    {"Sccent Pattern", 15, 26, 0},
    {"Accent Level", 127, 0, 64},
    {"Attack", 9, 26, 5},
    {"Rate", 125, 34, 19},
    {"Reset", 1, 32, 1},
    {"Level", 127, 0, 127},
};

// The index equals both the type byte and the number in each name, so the order must not change.
// THROUGH has an empty list, which gives 0 parameters, only a type line, and an initial block of
// its type byte followed by zeros.
constexpr std::array<MfxTypeTable, kMfxTypeCount> kMfxTypes = {{
    {"00 THROUGH", {}},
    {"01 STEREO EQUALIZER", kStereoEqualizer},
    {"02 OVERDRIVE", kOverdrive},
    {"03 DISTORTION", kDistortion},
    {"04 PHASER", kPhaser},
    {"05 SPECTRUM", kSpectrum},
    {"06 ENHANCER", kEnhancer},
    {"07 AUTO WAH", kAutoWah},
    {"08 ROTARY", kRotary},
    {"09 COMPRESSOR", kCompressor},
    {"10 LIMITER", kLimiter},
    {"11 HEXA-CHORUS", kHexaChorus},
    {"12 TREMOLO CHORUS", kTremoloChorus},
    {"13 SPACE-D", kSpaceD},
    {"14 STEREO CHORUS", kStereoChorus},
    {"15 STEREO FLANGER", kStereoFlanger},
    {"16 STEP FLANGER", kStepFlanger},
    {"17 STEREO DELAY", kStereoDelay},
    {"18 MODULATION DELAY", kModulationDelay},
    {"19 TRIPLE TAB DELAY", kTripleTabDelay},
    {"20 QUADRUPLE TAP DELAY", kQuadrupleTapDelay},
    {"21 TIME CONTROL DELAY", kTimeControlDelay},
    {"22 2 VOICE PITCH SHIFT", kTwoVoicePitchShift},
    {"23 FEEDBACK PITCH SHIFT", kFeedbackPitchShift},
    {"24 REVERB", kReverb},
    {"25 GATED REVERB", kGatedReverb},
    {"26 OVERDRIVE->CHORUS", kOverdriveToChorus},
    {"27 OVERDRIVE->FLANGER", kOverdriveToFlanger},
    {"28 OVERDRIVE->DELAY", kOverdriveToDelay},
    {"29 DISTORTION-CHORUS", kDistortionToChorus},
    {"30 DISTORTION-FLANGER", kDistortionToFlanger},
    {"31 DISTORTION->DELAY", kDistortionToDelay},
    {"32 ENHANCER->CHORUS", kEnhancerToChorus},
    {"33 ENHANCER->FLANGER", kEnhancerToFlanger},
    {"34 ENHANCER->DELAY", kEnhancerToDelay},
    {"35 CHORUS->DELAY", kChorusToDelay},
    {"36 FLANGER->DELAY", kFlangerToDelay},
    {"37 CHORUS->FLANGER", kChorusToFlanger},
    {"38 CHORUS/DELAY", kChorusAndDelay},
    {"39 FLANGER/DELAY", kFlangerAndDelay},
    {"40 CHORUS/FLANGER", kChorusAndFlanger},
    {"41 LOFI", kLofi},
    {"42 SLICER", kSlicer},
}};

}  // namespace

// TableOf in the catalogue indexes this array only after its range check.
const std::array<MfxTypeTable, kMfxTypeCount>& MfxTypeTables() { return kMfxTypes; }

const std::array<std::string_view, kMfxTypeCount>& MfxTypeNames() {
  // Built once, at compile time, from kMfxTypes, so each name matches its table; the views refer
  // to the same string literals.
  static constexpr std::array<std::string_view, kMfxTypeCount> kNames = [] {
    std::array<std::string_view, kMfxTypeCount> names{};
    for (std::size_t type = 0; type < names.size(); ++type) names[type] = kMfxTypes[type].name;
    return names;
  }();
  return kNames;
}

}  // namespace patchora
