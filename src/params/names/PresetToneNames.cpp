/*
 * Holds the preset tone names in one constexpr table of string views and resolves a bank and
 * number to a name by flat indexing. The names are string literals, so the views handed out by
 * both functions stay valid for the whole program and never need freeing. Banks lie back to back
 * in the table, each kBankSize entries long. A bank and number therefore map to the index (bank -
 * 1) * kBankSize + number, and the running number shown to the user is that index plus one.
 */
#include "params/names/PresetToneNames.h"

namespace patchora {

namespace {

// Each row holds four names, and its trailing label gives the running number of the row's first
// name, which is its index plus one: the row labelled P257 starts at index 256. The 128 rows give
// 512 initializers. If kPresetToneCount were larger, std::array would fill the remaining entries
// with empty views; if it were smaller, the table would not compile. The double braces initialize
// the std::array and the built-in array inside it.
constexpr PresetToneNameList kNames = {{
    "RS Piano", "Bright Piano", "Dance Piano", "Piano + Str",  // P001
    "Piano+Choir", "Dyno Rhodes", "Tremolo Dyno", "Phase Rhodes",  // P005
    "RS Rhodes", "SA E.Piano", "StackE.Piano", "Hard FM EP",  // P009
    "Detuned EP", "60's E.Piano", "Atk Clav.", "AnalogClav.1",  // P013
    "AnalogClav.2", "DigitalClav.", "El.Organ 1", "El.Organ 2",  // P017
    "El.Organ 3", "El.Organ 4", "El.Organ 5", "El.Organ 6",  // P021
    "Trem.Organ", "Perc.Organ 2", "Perc.Organ 3", "Perc.Organ 4",  // P025
    "Perc.Organ 5", "Rock Organ 1", "Rock Organ 2", "Cheese Organ",  // P029
    "D-50 Organ", "DigitalOrg.1", "DigitalOrg.2", "RequintoGtr.",  // P033
    "RS SteelGtr.", "SteelGtr.VSW", "Nylon+Steel", "ResoGt/Slide",  // P037
    "Dulcimer", "Celtic Harp", "Harp&Strings", "Andreas Cave",  // P041
    "JC ChorusGt.", "Tele Rear", "Strat Rear", "Fab 4 Guitar",  // P045
    "5th Overdrv.", "Half Drv.", "5th Dist.", "Dazed Guitar",  // P049
    "Atk A.Bass", "Heart Bass", "Rock Bass", "Double Pick",  // P053
    "Mr.Smooth", "TB303 Bass 1", "TB303 Bass 2", "Tee Bee",  // P057
    "303 Sqr.Rev", "303 SqDistBs", "TB303 Reso", "JP-4 Bass",  // P061
    "P5 Bass", "RS SawBs.1", "JP Bass", "Square Bass",  // P065
    "RS Sine Bass", "Jungle Bass", "Ring Bass", "Hit&Saw Bass",  // P069
    "Pedal Bass", "RS SawBs.2", "SH101Bass 1", "SH101Bass 2",  // P073
    "RS LightBs.1", "Seq Bass", "RS LightBs.2", "West End Bs.",  // P077
    "Bubble Bass", "RS Choir", "Rich Choir", "Mello Choir",  // P081
    "Jazz Scat", "JX8P Vox", "RS SynVox", "RS Strings",  // P085
    "Rich Strings", "Marc.Strings", "Oct Strings", "Hybrid Str.",  // P089
    "Warm Strings", "RS SlowStr.1", "RS SlowStr.2", "ContraBsSect",  // P093
    "OB Strings", "Soft JP Str.", "JP Strings", "Matrix Str.",  // P097
    "JUNO Strings", "Digital Str.", "RS Flute", "Bamboo Flute",  // P101
    "Nay", "Tin Whistle", "Zampona", "Pure Lead",  // P105
    "Pipe Lead", "BottleBlow 2", "RS Alto Sax", "Blown Tenor",  // P109
    "Sax Section", "Fat + Reed", "Quad Wind", "Uillean Pipe",  // P113
    "Hichiriki", "Orchestra 2", "Orchestra 3", "Orchestra 4",  // P117
    "Henry IV", "Mariachi Tp.", "Romantic Tp.", "Tp. Shake",  // P121
    "Tp. Mar/Shk", "Atk Trumpet", "Cup Mute Tp.", "Twin Tps.",  // P125
    "4th Trumpets", "Twin Bones", "2Tps + Tb", "2Tps+Tb+Sax",  // P129
    "Bones & Tuba", "Tuba + Horn", "RS Fr.Horns", "VoyagerBrass",  // P133
    "Lo Brass", "RS TbSection", "Big Band", "Power Brass",  // P137
    "BrassSection", "Quad Brass", "Brass + Sax", "Orch Brass",  // P141
    "LA Brass", "P5 Brass", "Poly Brass", "Fat SynBrass",  // P145
    "MKS Brass", "Stack Brass", "Jump Brass 2", "OB Brass",  // P149
    "JUNO Brass", "LoFi Brass", "Reso Brass", "Warm Brass",  // P153
    "SoaringHorns", "DeepSynBrass", "Sugar Keys", "RS Pipe Keys",  // P157
    "RS SawsKeys", "WireKeys", "Super Saws", "Double Saws",  // P161
    "Poly Saws", "Polysynth 2", "Super Poly", "RS Prologue",  // P165
    "RS Crystal", "Hyper Bell", "Warm Bell", "Chime Bells",  // P169
    "D-50 Retour", "Bell Heaven", "EP Heaven", "RS Heaven",  // P173
    "Heaven Key", "Heaven Pad", "RS Soft Pad1", "RS Soft Pad2",  // P177
    "Saw Strings", "Spectre", "Morph Pad", "Comb Strings",  // P181
    "Combine", "Soft Sweep", "Saws Sweep", "CelestialPad",  // P185
    "4th Sweep", "5th Saws", "Big Fives", "7th Bell Pad",  // P189
    "Mystic Pad", "OvertoneScan", "Pipe Pad", "Warm Sqr Pad",  // P193
    "JP8 Haunting", "JP8 Hollow", "Glass Orbit", "7th Atmos.",  // P197
    "Dual Sqr&Saw", "Halo Step", "Step Saws", "Step Metal",  // P201
    "Random Pad", "RandomEnding", "Big Blue", "LFO Pad",  // P205
    "RND Fl.Chord", "Etherality", "RS SquareLd1", "Sine Lead",  // P209
    "2600 Sine", "RS SquareLd2", "Shmoog", "CC Solo",  // P213
    "FM Lead 1", "FM Lead 2", "JP8 PulseLd1", "JP8 PulseLd2",  // P217
    "Soft SawLead", "PureFlatLead", "MG Square 2", "Unison SqrLd",  // P221
    "Dist Square", "RS Digi Lead", "260 RingLead", "MG Saw Ld. 1",  // P225
    "MG Saw Ld. 2", "GR300 Lead 1", "GR300 Lead 2", "MG 2 OSCs",  // P229
    "FatSolo Lead", "ForcefulLead", "CrowdingLead", "Sync Lead",  // P233
    "DualSyncLead", "Dirty Sync", "Sync Hard", "Talking Box",  // P237
    "Happy Saws", "TwinOct.Rave", "MinorIncidnt", "Minor Rave",  // P241
    "Vox Lead", "Waspy Synth", "Technoheadz", "Techno Saw",  // P245
    "Cheese Saw", "Acid Guitar", "BOG", "Impact Hit",  // P249
    "Double Hit", "Techno Hit", "Shock Wave", "P5 Noise",  // P253
    "Piano 1", "Piano 1w", "Piano 1d", "Piano 2",  // P257
    "Piano 2w", "Piano 3", "Piano 3w", "Honky-tonk",  // P261
    "HonkyTonk w", "E.Piano 1", "St.Soft EP", "FM+SA EP",  // P265
    "Wurly", "E.Piano 2", "Detuned EP 2", "EP Legend",  // P269
    "St.FM EP", "EP Phase", "Harpsichord", "Coupled Hps.",  // P273
    "Harpsi.w", "Harpsi.o", "Clav.", "Pulse Clav",  // P277
    "Celesta", "Glockenspiel", "Music Box", "Vibraphone",  // P281
    "Vibraphone w", "Marimba", "Marimba w", "Xylophone",  // P285
    "Tubular-bell", "Church Bell", "Carillon", "Santur",  // P289
    "Organ 1", "Trem. Organ", "60's Organ1", "Organ 4",  // P293
    "Organ 2", "Chorus Or.2", "Perc. Organ", "Organ 3",  // P297
    "Church Org.1", "Church Org.2", "Church Org.3", "Reed Organ",  // P301
    "Puff Organ", "Accordion Fr", "Accordion It", "Harmonica",  // P305
    "Bandoneon", "Nylon-str.Gt", "Ukulele", "Nylon Gt.o",  // P309
    "Nylon Gt.2", "Steelstr.Gt", "12-str.Gt", "Mandolin",  // P313
    "Steel + Body", "Jazz Gt.", "Pedal Steel", "Clean Gt.",  // P317
    "Chorus Gt.", "Mid Tone GTR", "Muted Gt.", "Funk Pop",  // P321
    "Funk Gt.2", "Jazz Man", "Overdrive Gt", "Guitar Pinch",  // P325
    "DistortionGt", "Feedback Gt", "Dist Rtm GTR", "Gt.Harmonics",  // P329
    "Gt.Feedback", "Acoustic Bs.", "Fingered Bs.", "Finger Slap",  // P333
    "Picked Bass", "Fretless Bs.", "Slap Bass 1", "Slap Bass 2",  // P337
    "Synth Bass 1", "SynthBass101", "Acid Bass", "Clavi Bass",  // P341
    "Hammer", "Synth Bass 2", "Beef FM Bass", "Rubber Bass",  // P345
    "Attack Pulse", "Violin", "Slow Violin", "Viola",  // P349
    "Cello", "Contrabass", "Tremolo Str", "PizzicatoStr",  // P353
    "Harp", "Yang Qin", "Timpani", "Strings",  // P357
    "Orchestra", "60s Strings", "Slow Strings", "Syn.Strings1",  // P361
    "Syn.Strings3", "Syn.Strings2", "Choir Aahs", "Chorus Aahs2",  // P365
    "Voice Oohs", "Humming", "SynVox", "Analog Voice",  // P369
    "OrchestraHit", "Bass Hit", "6th Hit", "Euro Hit",  // P373
    "Trumpet", "Dark Trumpet", "Trombone", "Trombone 2",  // P377
    "Bright Tb", "Tuba", "MutedTrumpet", "MuteTrumpet2",  // P381
    "French Horns", "Fr.Horn 2", "Brass 1", "Brass 2",  // P385
    "Synth Brass1", "Pro Brass", "Oct SynBrass", "Jump Brass",  // P389
    "Syn.Brass 2", "SynBrass sfz", "Velo Brass 1", "Soprano Sax",  // P393
    "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe",  // P397
    "English Horn", "Bassoon", "Clarinet", "Piccolo",  // P401
    "Flute", "Recorder", "Pan Flute", "Bottle Blow",  // P405
    "Shakuhachi", "Whistle", "Ocarina", "Square Wave",  // P409
    "MG Square", "Sine Wave", "Saw Wave", "OB2 Saw",  // P413
    "Doctor Solo", "Natural Lead", "SequencedSaw", "Syn.Calliope",  // P417
    "Chiffer Lead", "Charang", "Wire Lead", "Solo Vox",  // P421
    "5th Saw Wave", "Bass & Lead", "Delayed Lead", "Fantasia",  // P425
    "Warm Pad", "Sine Pad", "Polysynth", "Space Voice",  // P429
    "Itopia", "Bowed Glass", "Metal Pad", "Halo Pad",  // P433
    "Sweep Pad", "Ice Rain", "Soundtrack", "Crystal",  // P437
    "Syn Mallet", "Atmosphere", "Brightness", "Goblin",  // P441
    "Echo Drops", "Echo Bell", "Echo Pan", "Star Theme",  // P445
    "Sitar", "Sitar 2", "Banjo", "Shamisen",  // P449
    "Koto", "Taisho Koto", "Kalimba", "Bagpipe",  // P453
    "Fiddle", "Shanai", "Tinkle Bell", "Agogo",  // P457
    "Steel Drums", "Woodblock", "Castanets", "Taiko",  // P461
    "Concert BD", "Melo. Tom 1", "Melo. Tom 2", "Synth Drum",  // P465
    "808 Tom", "Elec Perc", "Reverse Cym", "Gt.FretNoise",  // P469
    "Gt.Cut Noise", "String Slap", "Breath Noise", "Fl.Key Click",  // P473
    "Seashore", "Rain", "Thunder", "Wind",  // P477
    "Stream", "Bubble", "Bird", "Dog",  // P481
    "HorseGallop", "Bird 2", "Telephone 1", "Telephone 2",  // P485
    "DoorCreaking", "Door", "Scratch", "Wind Chimes",  // P489
    "Helicopter", "Car-Engine", "Car-Stop", "Car-Pass",  // P493
    "Car-Crash", "Siren", "Train", "Jetplane",  // P497
    "Starship", "Burst Noise", "Applause", "Laughing",  // P501
    "Screaming", "Punch", "Heart Beat", "Footsteps",  // P505
    "Gun Shot", "Machine Gun", "Lasergun", "Explosion",  // P509
}};

}  // namespace

// Returns the table itself rather than a copy, and the reference is valid for the whole program.
const PresetToneNameList& PresetToneNames() { return kNames; }

std::string_view PresetToneName(int bank, int number) {
  // Bank and number are checked before the index is formed, so every rejected pair gives an empty
  // view, which no entry in the table is. Callers can therefore treat an empty result as out of
  // range.
  if (bank < 1 || bank > 4 || number < 0 || number >= kBankSize) return {};
  // Each factor is widened to std::size_t before the multiplication. If kBankSize is 128, bank 1
  // number 0 gives index 0, "RS Piano"; bank 3 number 0 gives index 256, "Piano 1"; and bank 4
  // number 127 gives index 511, the last name, "Explosion".
  return kNames[static_cast<std::size_t>(bank - 1) * static_cast<std::size_t>(kBankSize) + static_cast<std::size_t>(number)];
}

}  // namespace patchora
