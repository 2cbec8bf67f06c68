/*
 * Builds, once, a table of instrument names for each of the 128 notes of each preset drum kit, and
 * answers lookups into it. BuildTable first lays the shared kick and snare collections over every
 * kit but the rhythm effects kit. It then writes the full percussion range of the "STANDART 1"
 * kit. Each other kit's notes 25-88 are made by copying a base kit and laying its own override
 * list over the copy, so a kit inherits through chains such as STANDART 1, Standard 2, House,
 * Dance. The rhythm effects and effects kits are written last from their own lists, and
 * DrumNoteName bounds-checks before indexing the kept table.
 */
#include "export/DrumNoteNames.h"

#include <initializer_list>
#include <span>

namespace patchora {

namespace {

// Kit indexes of the preset drum kits that the table treats specially.
constexpr int kPopKit1 = 0;
constexpr int kPopKit2 = 1;
constexpr int kStandard2 = 2;
constexpr int kStandard3 = 3;
constexpr int kRnB = 4;
constexpr int kDance = 5;
constexpr int kHouse = 6;
constexpr int kHipHop = 7;
constexpr int kTechno = 8;
constexpr int kTr909 = 9;
// The only kit the kick and snare loop skips, so every note outside 21-100 stays empty for it.
constexpr int kRhythmFx = 10;
constexpr int kStandart1 = 11;
constexpr int kRoom = 12;
constexpr int kPower = 13;
constexpr int kElectronic = 14;
constexpr int kTr808 = 15;
constexpr int kJazz = 16;
constexpr int kBrush = 17;
constexpr int kOrchestra = 18;
// Written last of all, so its lists overwrite names the kick and snare loop already put on this
// kit.
constexpr int kSfx = 19;

// Every kit but the rhythm effects kit carries the kick collection on notes 0-24 and the snare
// collection on notes 89-127, outside the General MIDI range.
constexpr int kKickFirstNote = 0;
// Kick i sits on note i: "Mix Kick" on note 0, "Pop Kick 4" on note 24; nothing asserts this
// range, and it ends well below the percussion range at 25.
constexpr std::array<std::string_view, 25> kKicks = {
    "Mix Kick",    "Std.1 Kick2", "Std.3 Kick1", "Std.3 Kick2", "Room Kick1",  "Room Kick2",
    "Power Kick1", "Power Kick2", "Jazz Kick 1", "Concert Bd",  "Elec Kick 1", "Elec Kick 2",
    "808 Kick1",   "808 Kick2",   "909 BD2",     "909 Comp BD", "HipHop BD1",  "HipHop BD2",
    "Techno BD1",  "Techno BD2",  "R&B Kick",    "Pop Kick 1",  "Pop Kick 2",  "Pop Kick 3",
    "Pop Kick 4"};

constexpr int kSnareFirstNote = 89;
// Snare i sits on note 89 + i, and the 39 names reach exactly note 127; one more name would make
// fill write past the table.
constexpr std::array<std::string_view, 39> kSnares = {
    "Std.1 Snare",  "LD Snare M",   "Std.2 Snare1", "Std.2 Snare2", "Piccolo SD2",
    "Std.3 Snare2", "Room Snare 1", "Room Snare 2", "Dance Snare1", "Power Snare1",
    "Jazz Snare 1", "Jazz Snare 2", "Brush Tap",    "Brush Slap",   "Brush Swirl",
    "ConcertSnare", "Elec. Snare1", "Elec. Snare2", "Elec. Snare3", "808 Snare 1",
    "808 Snare 2",  "909 Snare 1",  "909 SD 1",     "909 SD 2",     "CR78 SD 1",
    "Whack SD 2",   "HipHop SD2",   "Techno SD 1",  "MG Blip",      "House SD",
    "House SD",     "R&B Snare",    "Pop Snare 1",  "Pop Snare 2",  "Pop Snare 3",
    "Pop Snare 4",  "Rev. Snare",   "Cross Stick",  "Ghost Note"};
// Checked at compile time because fill indexes the table without any bounds check.
static_assert(kSnareFirstNote + kSnares.size() == kDrumNoteCount);

// Notes 25-88 of the "STANDART 1" kit, the base of the General MIDI kits.
constexpr int kPercussionFirstNote = 25;
// Index i is note 25 + i; for example note 37 is index 12, "Side Stick". These notes are what
// derive copies into each kit built from this one, before its overrides.
constexpr std::array<std::string_view, 64> kStandart1Percussion = {
    "Snare Roll",   "FingerSnaps2",  "High-Q",        "Slap",
    "ScratchPush [EXC7]", "ScratchPull [EXC7]", "Sticks", "SquareClick",
    "MetronmClick", "Metronm Bell",  "Mix Kick",      "Std.1 Kick 2",
    "Side Stick",   "Std.1 Snare 1", "909 HandClap",  "LD Snare M",
    "Real Tom 6",   "Close HiHat2 [EXC1]", "Real Tom 5", "Peda; HiHat2 [EXC1]",
    "Real Tom 4",   "Open HiHat2 [EXC1]", "Real Tom 3", "Real Tom 1",
    "Crush Cymb 1", "Real Tom 1",    "Ride Cymbal",   "ChinaCymbal",
    "Ride Bell",    "Tambourine",    "Slash Cym.2",   "Cowbell",
    "Crash Cym.2",  "Vibraslap",     "Ride Cymbal",   "High Bongo",
    "Low Bongo",    "Hi CongaMute",  "Hi CongaOpen",  "LowCongaOpen",
    "High Timbale", "Low Timbale",   "Agogo",         "Agogo",
    "Cabasa",       "Maracas",       "ShortWhistle [EXC2]", "Long Whistle [EXC2",
    "Short Guiro [EXC3]", "Long Guiro [EXC3]", "Claves", "Woodblock",
    "Woodblock",    "Mute Cuica",    "Open Cuica",    "Mute Triangle",
    "Open Triangle", "Shaker",       "Jingle Bell",   "Bell Tree",
    "Castanet",     "Mute Surdo",    "Open Surdo",    "Applause 2"};
// Ends at note 88 so this range meets the snare collection at 89 with no gap and no overlap,
// matching the range derive copies.
static_assert(kPercussionFirstNote + kStandart1Percussion.size() == 89);

// The rhythm effects kit sounds only on notes 21-100.
constexpr int kRhythmFxFirstNote = 21;
// Index i is note 21 + i, so notes 21-24 also get names here even though no other kit's list
// starts below 25.
constexpr std::array<std::string_view, 80> kRhythmFxNames = {
    "RevBsAtkNoiz", "Rev.Kick 1",   "Rev.Kick 2",   "Rev.Kick 3",   "Rev.Snare 1",
    "Rev.Snare 2",  "Rev.Snare 3",  "Rev.Clap",     "Rev.Tom Hi",   "Rev.Tom Lo",
    "Rev.CHH",      "Rev.OHH",      "Rev.Crash 1",  "Rev.Crash 2",  "Rev.Ride",
    "Rev.China",    "Rev.Tamb",     "Rev.Shaker",   "Rev.Conga",    "Rev.Bongo",
    "Rev.Timbale",  "Rev.Cowbell",  "Rev.Agogo",    "Rev.Claves",   "Rev.Cabasa",
    "Rev.Cuica",    "Rev.Triangle", "Rev.Gong",     "Rev.Timpani",  "Rev.Orch.Hit",
    "Rev.Vox Hit",  "Rev.Bell",     "Rev.Wind",     "Rev.Noise",    "Noise Sweep",
    "Zap 1",        "Zap 2",        "Laser Shot",   "Bomb",         "Explosion",
    "Thunder",      "Wind Gust",    "Rain Drops",   "Stream",       "Bubble",
    "Glass Crash",  "Metal Hit",    "Anvil",        "Tape Stop",    "Scratch 1",
    "Scratch 2",    "Scratch 3",    "Vinyl Noise",  "Radio Noise",  "Static",
    "Phone Ring",   "Beep 1",       "Beep 2",       "Blip",         "Whoosh",
    "Swish",        "Chirp",        "Drop",         "Pluck FX",     "Click FX",
    "Clap FX",      "Snap FX",      "Stomp",        "Footstep",     "Heartbeat",
    "Breath",       "Sigh",         "Laugh",        "Scream",       "Yeah",
    "Hey",          "Ooh",          "Aah",          "Uh",           "Hoo"};
static_assert(kRhythmFxFirstNote + kRhythmFxNames.size() == 101);

// The effects kit: "***" below note 29, effect sounds on notes 29-102.
constexpr int kSfxMarkedLastNote = 28;
// Written on notes 0-28, which covers and replaces the kick collection on 0-24 as well as notes
// 25-28.
constexpr std::string_view kSfxMark = "***";
constexpr int kSfxFirstNote = 29;
// Notes 29-102; since the snares start at 89, names 60-73 replace the snares on 89-102, while
// notes 103-127 keep them: note 103 reads kSnares[14], "Brush Swirl".
constexpr std::array<std::string_view, 74> kSfxNames = {
    "MG Blip",      "High-Q",       "Slap",         "ScratchPush",  "ScratchPull",
    "Sticks",       "SquareClick",  "MetronmClick", "Metronm Bell", "Gt.FretNoise",
    "Gt.CutNoise1", "Gt.CutNoise2", "String Slap",  "Fl.Key Click", "Laughing",
    "Screaming",    "Punch",        "Heart Beat",   "Footsteps 1",  "Footsteps 2",
    "Applause",     "DoorCreaking", "Door",         "Scratch",      "Wind Chimes",
    "Car-Engine",   "Car-Stop",     "Car-Pass",     "Car-Crash",    "Siren",
    "Train",        "Jetplane",     "Helicopter",   "Starship",     "Gun Shot",
    "Machine Gun",  "Lasergun",     "Explosion",    "Dog",          "HorseGallop",
    "Birds",        "Rain",         "Thunder",      "Wind",         "Seashore",
    "Stream",       "Bubble",       "Kitty",        "Bird 2",       "Growl",
    "Telephone 1",  "Telephone 2",  "Small Club",   "Big Club",     "Crowd",
    "Bell Ring",    "Gong",         "Temple Bell",  "Wind Bell",    "Tibetan Bowl",
    "Singing Bowl", "Rainstick",    "Ocean Drum",   "Thunder Drum", "Spring Drum",
    "Log Drum",     "Udu",          "Tabla Na",     "Tabla Te",     "Baya Ge",
    "Gamelan Gong", "Gender",       "Kemong",       "Angklung"};
static_assert(kSfxFirstNote + kSfxNames.size() == 103);

// One override; `note` is used as a raw index into the table, so it must lie in 0-127.
struct NoteNameEntry {
  int note;
  std::string_view name;
};
using Overrides = std::initializer_list<NoteNameEntry>;

// How each kit differs on the notes 25-88 from the kit it takes them from.
const Overrides kPopKit1Names = {
    {35, "Pop Kick 2"},  {36, "Pop Kick 1"},  {37, "Pop Stick"},       {38, "Pop Snare 1"},
    {39, "Pop Clap"},    {40, "Pop Snare 2"}, {41, "Pop Tom 6"},       {42, "Pop CHH [EXC1]"},
    {43, "Pop Tom 5"},   {44, "Pop PHH [EXC1]"}, {45, "Pop Tom 4"},    {46, "Pop OHH [EXC1]"},
    {47, "Pop Tom 3"},   {48, "Pop Tom 2"},   {49, "Pop Crash 1"},     {50, "Pop Tom 1"},
    {51, "Pop Ride"},    {52, "Pop China"},   {53, "Pop RideBell"},    {55, "Pop Splash"},
    {57, "Pop Crash 2"}, {59, "Pop Ride 2"}};
// Standard 2 is also the base of House and Standard 3, so these names reach those kits, and
// through House four more, unless they override the same note.
const Overrides kStandard2Names = {
    {35, "Std.2 Kick2"}, {36, "Std.2 Kick1"}, {38, "Std.2 Snare1"},    {40, "Std.2 Snare2"},
    {41, "Std Tom 6"},   {42, "Std.2 CHH [EXC1]"}, {43, "Std Tom 5"},  {44, "Std.2 PHH [EXC1]"},
    {45, "Std Tom 4"},   {46, "Std.2 OHH [EXC1]"}, {47, "Std Tom 3"},  {48, "Std Tom 2"},
    {49, "Crash Cym.1"}, {50, "Std Tom 1"}};
// Laid over Pop Kit 1 rather than STANDART 1, so Pop Kit 2 also inherits Pop Kit 1's toms and
// cymbals, for example "Pop Tom 6" on note 41.
const Overrides kPopKit2Names = {
    {35, "Pop Kick 4"}, {36, "Pop Kick 3"}, {38, "Pop Snare 3"}, {40, "Pop Snare 4"}};
const Overrides kStandard3Names = {
    {35, "Std.3 Kick2"}, {36, "Std.3 Kick1"}, {38, "Std.3 Snare1"}, {40, "Std.3 Snare2"}};
const Overrides kRnBNames = {{36, "R&B Kick"}, {38, "R&B Snare"}, {39, "R&B Clap"},
                             {42, "R&B CHH [EXC1]"}, {46, "R&B OHH [EXC1]"}};
// Base of the Dance, HipHop, Techno and 909 kits; for example Dance note 41 has no entry here or
// in its own list, so it reads Standard 2's "Std Tom 6".
const Overrides kHouseNames = {
    {35, "House BD 2"}, {36, "House BD"},          {38, "House SD"},
    {39, "House Clap"}, {40, "House SD 2"},        {42, "House CHH [EXC1]"},
    {44, "House PHH [EXC1]"}, {46, "House OHH [EXC1]"}};
const Overrides kDanceNames = {
    {36, "Dance Kick"}, {38, "Dance Snare1"}, {39, "Dance Clap"}, {40, "Dance Snare2"}};
const Overrides kHipHopNames = {{35, "HipHop BD2"}, {36, "HipHop BD1"}, {38, "HipHop SD1"},
                                {39, "HipHop Clap"}, {40, "HipHop SD2"}};
const Overrides kTechnoNames = {{35, "Techno BD2"}, {36, "Techno BD1"}, {38, "Techno SD 1"},
                                {40, "Techno SD 2"}, {42, "TechnoCHH [EXC1]"},
                                {46, "TechnoOHH [EXC1]"}};
const Overrides kTr909Names = {
    {35, "909 Comp BD"}, {36, "909 BD2"},     {37, "909 Rim"},   {38, "909 SD 1"},
    {39, "909 HandClap"}, {40, "909 SD 2"},   {41, "909 Tom 6"}, {42, "909 CHH [EXC1]"},
    {43, "909 Tom 5"},   {44, "909 PHH [EXC1]"}, {45, "909 Tom 4"}, {46, "909 OHH [EXC1]"},
    {47, "909 Tom 3"},   {48, "909 Tom 2"},   {49, "909 Crash"}, {50, "909 Tom 1"},
    {51, "909 Ride"}};
const Overrides kRoomNames = {
    {35, "Room Kick2"}, {36, "Room Kick1"}, {38, "Room Snare 1"}, {40, "Room Snare 2"},
    {41, "Room Tom 6"}, {43, "Room Tom 5"}, {45, "Room Tom 4"},   {47, "Room Tom 3"},
    {48, "Room Tom 2"}, {50, "Room Tom 1"}};
const Overrides kPowerNames = {
    {35, "Power Kick2"}, {36, "Power Kick1"}, {38, "Power Snare1"}, {40, "Power Snare2"},
    {41, "Power Tom 6"}, {43, "Power Tom 5"}, {45, "Power Tom 4"},  {47, "Power Tom 3"},
    {48, "Power Tom 2"}, {50, "Power Tom 1"}};
const Overrides kElectronicNames = {
    {35, "Elec Kick 2"}, {36, "Elec Kick 1"}, {38, "Elec. Snare1"}, {40, "Elec. Snare2"},
    {41, "Elec Tom 6"},  {43, "Elec Tom 5"},  {45, "Elec Tom 4"},   {47, "Elec Tom 3"},
    {48, "Elec Tom 2"},  {49, "Reverse Cym"}, {50, "Elec Tom 1"}};
// Unlike most lists it reaches past the drum set into the hand percussion on notes 56-75.
const Overrides kTr808Names = {
    {35, "808 Kick2"},   {36, "808 Kick1"},   {37, "808 Rimshot"}, {38, "808 Snare 1"},
    {39, "808 Clap"},    {40, "808 Snare 2"}, {41, "808 Tom 6"},   {42, "808 CHH [EXC1]"},
    {43, "808 Tom 5"},   {44, "808 PHH [EXC1]"}, {45, "808 Tom 4"}, {46, "808 OHH [EXC1]"},
    {47, "808 Tom 3"},   {48, "808 Tom 2"},   {49, "808 Cymbal"},  {50, "808 Tom 1"},
    {56, "808 Cowbell"}, {62, "808 Conga Hi"}, {63, "808 Conga Md"}, {64, "808 Conga Lo"},
    {70, "808 Maracas"}, {75, "808 Claves"}};
const Overrides kJazzNames = {
    {26, "Finger Snap"},  {35, "Jazz Kick 2"},  {36, "Jazz Kick 1"},
    {38, "Jazz Snare 1"}, {39, "Hand Clap2"},   {40, "Jazz Snare 2"},
    {42, "Jazz CHH [EXC1]"}, {44, "Pedal HiHat [EXC1]"}, {46, "Jazz OHH [EXC1]"},
    {51, "RideCymMidIn"}, {59, "RideCym Edge"}, {88, "Applause"}};
// Derived from STANDART 1, not from the Jazz kit, so the names it shares with Jazz must be listed
// again here.
const Overrides kBrushNames = {
    {35, "Jazz Kick 2"}, {36, "Jazz Kick 1"}, {38, "Brush Tap"}, {39, "Brush Slap"},
    {40, "Brush Swirl"}, {42, "Jazz CHH [EXC1]"}, {44, "Pedal HiHat [EXC1]"},
    {46, "Jazz OHH [EXC1]"}, {51, "RideCymMidIn"}, {59, "RideCym Edge"}};
const Overrides kOrchestraNames = {
    {27, "Close HiHat [EXC1]"}, {28, "Pedal HiHat [EXC1]"}, {29, "Open HiHat [EXC1]"},
    {30, "Ride Cymbal"}, {35, "Concert BD 2"}, {36, "Concert BD 1"}, {38, "ConcertSnare"},
    {39, "Castanets"},   {40, "ConcertSnare"}, {41, "Timpani F"},   {42, "Timpani F#"},
    {43, "Timpani G"},   {44, "Timpani G#"},  {45, "Timpani A"},    {46, "Timpani A#"},
    {47, "Timpani B"},   {48, "Timpani c"},   {49, "Timpani c#"},   {50, "Timpani d"},
    {51, "Timpani d#"},  {52, "Timpani e"},   {53, "Timpani f"},    {57, "Concert Cym2"},
    {59, "Concert Cym1"}, {88, "Applause"}};

DrumNoteNameTable BuildTable() {
  // The empty braces value-initialize every entry to an empty view, which is how notes without a
  // sound end up empty.
  DrumNoteNameTable table{};
  // No bounds check: the static_asserts above keep every list that starts past note 0 inside the
  // table.
  auto fill = [&](int kit, int firstNote, std::span<const std::string_view> names) {
    for (std::size_t i = 0; i < names.size(); ++i) table[firstNote + i][kit] = names[i];
  };
  // The base kit must already be complete, or the copy takes its empty names; only notes 25-88 are
  // copied, because kicks and snares come from the loop below.
  auto derive = [&](int kit, int base, const Overrides& overrides) {
    for (int note = kPercussionFirstNote; note < kSnareFirstNote; ++note)
      table[note][kit] = table[note][base];
    for (const auto& entry : overrides) table[entry.note][kit] = entry.name;
  };

  // Runs before any derive, which never touches notes 0-24 or 89-127, so these names survive in
  // every derived kit.
  for (int kit = 0; kit < kPresetDrumKits; ++kit) {
    if (kit == kRhythmFx) continue;
    fill(kit, kKickFirstNote, kKicks);
    fill(kit, kSnareFirstNote, kSnares);
  }
  // Bases first: the General MIDI standard kit, then the two kits the instrument's own kits
  // are built from, then the kits that take their percussion from those.
  fill(kStandart1, kPercussionFirstNote, kStandart1Percussion);
  derive(kPopKit1, kStandart1, kPopKit1Names);
  derive(kStandard2, kStandart1, kStandard2Names);
  // Needs Standard 2, finished on the line above; Dance, HipHop, Techno and 909 read House, so
  // they must come after this line.
  derive(kHouse, kStandard2, kHouseNames);
  // Pop Kit 1 is complete by this point; the R&B kit also reads it two lines down.
  derive(kPopKit2, kPopKit1, kPopKit2Names);
  derive(kStandard3, kStandard2, kStandard3Names);
  derive(kRnB, kPopKit1, kRnBNames);
  derive(kDance, kHouse, kDanceNames);
  derive(kHipHop, kHouse, kHipHopNames);
  derive(kTechno, kHouse, kTechnoNames);
  derive(kTr909, kHouse, kTr909Names);
  derive(kRoom, kStandart1, kRoomNames);
  derive(kPower, kStandart1, kPowerNames);
  derive(kElectronic, kStandart1, kElectronicNames);
  derive(kTr808, kStandart1, kTr808Names);
  derive(kJazz, kStandart1, kJazzNames);
  derive(kBrush, kStandart1, kBrushNames);
  derive(kOrchestra, kStandart1, kOrchestraNames);

  fill(kRhythmFx, kRhythmFxFirstNote, kRhythmFxNames);
  // Must follow the kick and snare loop, otherwise the loop's kicks would replace the mark on
  // notes 0-24.
  for (int note = 0; note <= kSfxMarkedLastNote; ++note) table[note][kSfx] = kSfxMark;
  fill(kSfx, kSfxFirstNote, kSfxNames);
  return table;
}

}  // namespace

// The function-local static is initialized once, on the first call, and C++11 makes that
// initialization thread-safe; every view refers to a string literal, so the reference and the
// views stay valid for the run.
const DrumNoteNameTable& DrumNoteNames() {
  static const DrumNoteNameTable table = BuildTable();
  return table;
}

std::string_view DrumNoteName(int note, int kit) {
  // The empty view returned here is the same value a note without a sound holds, so a caller
  // cannot tell an out-of-range request from a silent note.
  if (note < 0 || note >= kDrumNoteCount || kit < 0 || kit >= kPresetDrumKits) return {};
  return DrumNoteNames()[note][kit];
}

}  // namespace patchora
