// make_sample: writes a complete, made-up game data set into a folder.
//
//   make_sample FOLDER
//
// Files written (the folder is created when missing):
//   gtmode_data.dat      GTDTl container with pieces 1 to 31; the category
//                        splits hold rows at the lengths that Kestrin.ini gives
//   jpn_unistrdb.dat     WSDB string database: maker, car and engine names and
//                        the texts that the engine and car rows point at
//   gtmode_data_dev.dat  GTDTl container of text tables
//   Kestrin.ini          settings naming these files, with the row lengths
//
// Every name and number is invented. The output is the same on every run and
// every machine: values come from fixed tables and a fixed-seed generator of
// our own (no library distribution, whose results may differ between
// standard libraries).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fields/row_length_fit.h"
#include "fields/split_table.h"
#include "settings/shipped_settings.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A small deterministic generator (xorshift32).
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // A value from lo to hi, both included.
  int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }

 private:
  uint32_t state_;
};

void Put8(Bytes* b, size_t at, unsigned v) { (*b)[at] = static_cast<uint8_t>(v); }
void Put16(Bytes* b, size_t at, unsigned v) {
  (*b)[at] = static_cast<uint8_t>(v & 0xFF);
  (*b)[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
void Put32(Bytes* b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*b)[at + i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}
void PutI32(Bytes* b, size_t at, int32_t v) { Put32(b, at, static_cast<uint32_t>(v)); }
void Append16(Bytes* b, unsigned v) {
  b->push_back(static_cast<uint8_t>(v & 0xFF));
  b->push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// ---------------------------------------------------------------------------
// The string database. Record k is line k of the string list; the rows of
// the container point at these numbers.

struct StringRecord {
  std::vector<uint16_t> units;  // the character units
  int16_t count;                // usually units.size(); 0 and -1 give empty lines
};

class StringTable {
 public:
  // Adds a plain 8-bit text; returns its record number.
  uint16_t Add(const std::string& text) {
    StringRecord r;
    for (unsigned char c : text) r.units.push_back(c);
    r.count = static_cast<int16_t>(r.units.size());
    records_.push_back(r);
    return static_cast<uint16_t>(records_.size() - 1);
  }
  // Adds a text once: a text added before gives its earlier record number,
  // so several rows point at one record, as in the game's own database.
  uint16_t Intern(const std::string& text) {
    for (size_t k = 0; k < interned_.size(); ++k)
      if (interned_[k].first == text) return interned_[k].second;
    uint16_t index = Add(text);
    interned_.emplace_back(text, index);
    return index;
  }
  // Adds a text given as whole 16-bit units (high bytes set).
  uint16_t AddUnits(const std::vector<uint16_t>& units) {
    records_.push_back({units, static_cast<int16_t>(units.size())});
    return static_cast<uint16_t>(records_.size() - 1);
  }
  // Adds a record with the given count (0 or -1) and no units behind it.
  uint16_t AddEmpty(int16_t count) {
    records_.push_back({{}, count});
    return static_cast<uint16_t>(records_.size() - 1);
  }

  // WSDB layout (little-endian):
  //   0   4  signed end offset: the records lie below it
  //   4   4  "WSDB"
  //   8   2  number of records (not read by the tool)
  //   10  .. records: signed count n, n units, one closing unit; the next
  //           record starts 2n + 4 bytes on
  Bytes Serialize() const {
    Bytes b(10, 0);
    std::memcpy(&b[4], "WSDB", 4);
    Put16(&b, 8, static_cast<unsigned>(records_.size()));
    for (const StringRecord& r : records_) {
      Append16(&b, static_cast<uint16_t>(r.count));
      // A count of -1 makes the next record start right behind the count.
      if (r.count < 0) continue;
      for (uint16_t u : r.units) Append16(&b, u);
      Append16(&b, 0);  // the closing unit behind every text
    }
    Put32(&b, 0, static_cast<uint32_t>(b.size()));
    return b;
  }

 private:
  std::vector<StringRecord> records_;
  std::vector<std::pair<std::string, uint16_t>> interned_;
};

// ---------------------------------------------------------------------------
// The cars and engines that the rows describe. All invented.

struct Engine {
  const char* code;     // first name column
  const char* layout;   // second name column
  const char* valves;   // third name column
  unsigned displacement;  // the displacement word: count in bits 13-15, cc below
  unsigned ps;
  unsigned rpm;         // revolutions per minute at peak power
  unsigned torque;      // tenths of kgm
  const char* torque_text;  // shown after the torque
  unsigned ofs36;       // percent
};

// Rotary-style units carry a count: 2 x 654 cc is 0x4000 | 654.
constexpr unsigned Units(unsigned count, unsigned cc) { return (count << 13) | cc; }

const Engine kEngines[] = {
    {"QV18", "L4", "DOHC", 1796, 140, 6400, 172, "4800rpm", 30},
    {"QV20T", "L4", "DOHC T", 1998, 250, 6000, 330, "3200rpm", 45},
    {"TR25", "L6", "DOHC", 2498, 200, 6400, 255, "4400rpm", 30},
    {"TR26TT", "L6", "DOHC TT", 2568, 280, 6800, 368, "4400rpm", 55},
    {"ZM30", "V6", "DOHC", 2960, 230, 6400, 280, "4800rpm", 35},
    {"ZM30TT", "V6", "DOHC TT", 2960, 280, 6400, 392, "3600rpm", 55},
    {"HX13", "R2", "ROTARY", Units(2, 654), 210, 7200, 200, "5000rpm", 40},
    {"HX13T", "R2", "ROTARY T", Units(2, 654), 255, 6500, 300, "5000rpm", 50},
    {"HX20T", "R3", "ROTARY TT", Units(3, 654), 280, 6500, 410, "1800-5000rpm", 60},
    {"BK16", "H4", "SOHC", 1597, 105, 6000, 142, "3600rpm", 20},
    {"BK20T", "H4", "DOHC T", 1994, 280, 6500, 360, "4000rpm", 50},
    {"PL33", "H6", "DOHC", 3298, 300, 7000, 370, "5200rpm", 35},
    {"MN12", "L3", "DOHC", 1198, 80, 6000, 110, "3600rpm", 15},
    {"VX50", "V8", "OHV", 4988, 390, 6000, 520, "4400rpm", 25},
    {"VX58S", "V8", "OHV SC", 5766, 560, 6200, 720, "4200rpm", 60},
    {"KR60", "V12", "DOHC", 5992, 440, 7000, 560, "5500rpm", 40},
    {"RC35", "V6", "DOHC TT", 3496, 650, 8500, 620, "6500rpm", 80},
    {"RC40X", "V8", "DOHC TT", 3996, 980, 9000, 850, "7000rpm", 90},
    {"", "", "", 0, 0, 0, 0, "", 0},  // an engine slot left blank
};
constexpr int kEngineCount = sizeof(kEngines) / sizeof(kEngines[0]);

struct Car {
  int maker;            // index into kMakers
  const char* model;    // may have blanks around it
  int engine;           // index into kEngines
  bool race;            // marked [R]
  unsigned tuner;       // tuner code
  int32_t price;        // -1: not for sale
};

const char* const kMakers[] = {"Valdrin", "Ostravin Motors", "Quenby", "Tarrow", "Halvast", "Mirelle", "Fennick",
                               "Zoltara"};

const Car kCars[] = {
    {0, "Corvane 1.8", 0, false, 0x00, 1498000},
    {0, "Corvane 2.0 Turbo", 1, false, 0x01, 2890000},
    {0, "Corvane R Race Car", 1, true, 0x01, 9800000},
    {1, "Taskel 25", 2, false, 0x00, 2350000},
    {1, "Taskel GT-X", 3, false, 0x02, 4990000},
    {1, "  Taskel GT-X Aero  ", 3, false, 0x02, 5620000},
    {2, "Palvex V6", 4, false, 0x00, 3100000},
    {2, "Palvex Twin", 5, false, 0x03, 4480000},
    {2, "Palvex LM Race Car", 5, true, 0x03, 12500000},
    {3, "Rotune 13", 6, false, 0x00, 2250000},
    {3, "Rotune 13 Turbo", 7, false, 0x04, 3270000},
    {3, "Rotune Tri", 8, false, 0x04, 4150000},
    {4, "Brisel 1.6", 9, false, 0x00, 1590000},
    {4, "Brisel RX4", 10, false, 0x05, 2990000},
    {4, "Brisel Rally Car", 10, true, 0x05, -1},
    {5, "Mirova 3.3", 11, false, 0x00, 4990000},
    {5, "Mirova Cup", 11, true, 0x06, 8750000},
    {6, "Pell 1.2", 12, false, 0x00, 998000},
    {6, "Pell Sport", 12, false, 0x07, 1190000},
    {7, "Oxbury 5.0", 13, false, 0x00, 3980000},
    {7, "Oxbury 5.8 SC", 14, false, 0x08, 6950000},
    {7, "\xB6\xB9\xDE Coupe", 15, false, 0x120, 11800000},  // 8-bit letters, kept as they are
    {1, "Taskel GT-X Race Car", 16, true, 0x02, -1},
    {7, "Oxbury GT1", 17, true, 0x108, 48000000},
};
constexpr int kCarCount = sizeof(kCars) / sizeof(kCars[0]);

const char* const kTexts[] = {
    "Arcade Mode", "Simulation Mode", "Licence Centre", "Used Car Lot", "Tuning Shop", "Race Track",
    "Championship", "Time Trial", "Save Game", "Load Game", "Options", "Replay Theatre",
};

// Record numbers of the strings that rows point at.
struct StringIndex {
  std::vector<uint16_t> maker, model, engine_code, engine_layout, engine_valves, torque_text;
};

StringIndex BuildStrings(StringTable* table) {
  StringIndex ix;
  // A few records that nothing points at: an empty record, a record with a
  // count of -1, and menu texts.
  table->Add("(c) Kestrin sample data - every name is made up");
  table->AddEmpty(0);
  table->AddEmpty(-1);
  for (const char* text : kTexts) table->Add(text);
  // A text in 16-bit units whose high bytes are set: the list keeps the low
  // bytes only.
  table->AddUnits({0x30B3, 0x30FC, 0x30B9, 0x0020, 0x0031});
  table->AddUnits({0xFF21, 0xFF22, 0x3000, 0xFF23});  // stops at the unit 3000 (low byte 00)

  for (const char* maker : kMakers) ix.maker.push_back(table->Add(maker));
  for (int i = 0; i < kCarCount; ++i) {
    if (i == 9) {
      // One model name written in units with high bytes set (letters of the
      // 30xx block whose low bytes stay in the list).
      ix.model.push_back(table->AddUnits({0x30F4, 0x30A1, 0x30EB, 0x30C9, 0x0020, 0x0031, 0x0033}));
    } else {
      ix.model.push_back(table->Add(kCars[i].model));
    }
  }
  for (const Engine& e : kEngines) {
    ix.engine_code.push_back(table->Intern(e.code));
    ix.engine_layout.push_back(table->Intern(e.layout));
    ix.engine_valves.push_back(table->Intern(e.valves));
    ix.torque_text.push_back(table->Intern(e.torque_text));
  }
  // A help text with a line break in it: the list shows the break as "?" so
  // that every line keeps its record number.
  table->Add("Press START\r\nto begin");
  return ix;
}

// ---------------------------------------------------------------------------
// The category splits. Every part row starts alike: word 0 is the part code
// (split number in the high byte, row number in the low byte), word 1 the car
// it belongs to, and - in most categories - the int32 at 4 its price.

class RowWriter {
 public:
  RowWriter(int split, int words) : split_(split), words_(words) {}

  // Starts a new row and returns its first byte's offset.
  size_t NewRow(unsigned car) {
    size_t at = data_.size();
    data_.resize(at + 2 * static_cast<size_t>(words_), 0);
    Put16(&data_, at, (static_cast<unsigned>(split_) << 8) | (rows_ & 0xFF));
    Put16(&data_, at + 2, car);
    ++rows_;
    return at;
  }
  Bytes& data() { return data_; }

 private:
  int split_;
  int words_;
  unsigned rows_ = 0;
  Bytes data_;
};

struct SplitSpec {
  int number;
  int words;  // row length, in 16-bit words
};

// Row lengths of the pieces that aren't category splits: made-up tables
// that construct doesn't read. The category splits' rows are as long as
// their categories' layout, the lengths the shipped settings give them.
const SplitSpec kOtherRowLengths[] = {{3, 8}, {25, 4}, {26, 12}};
// Piece 27 and 30 have no key of their own and use the default of 6 words.

int WordsOf(int split) {
  if (const kestrin::SplitInfo* info = kestrin::FindSplit(split)) return kestrin::LayoutRowLength(*info);
  for (const SplitSpec& s : kOtherRowLengths)
    if (s.number == split) return s.words;
  return 6;
}

// A part category whose rows are one per car and part type: type t of n in
// byte 8 (the catalogue key of its name), a price rising with the type.
Bytes TypedParts(int split, int types, int32_t base_price, Random* rnd,
                 void (*fill)(Bytes*, size_t at, int type, int car, Random*)) {
  RowWriter w(split, WordsOf(split));
  for (int car = 0; car < kCarCount; ++car) {
    for (int t = 0; t < types; ++t) {
      size_t at = w.NewRow(static_cast<unsigned>(car));
      int32_t price = t == 0 ? 0 : base_price * t + rnd->Range(0, 40) * 250;
      PutI32(&w.data(), at + 4, price);
      Put8(&w.data(), at + 8, static_cast<unsigned>(t));
      if (fill) fill(&w.data(), at, t, car, rnd);
    }
  }
  return w.data();
}

void FillPolish(Bytes* b, size_t at, int t, int, Random* rnd) {
  Put8(b, at + 9, t == 0 ? 0 : static_cast<unsigned>(rnd->Range(3, 12)));
}
void FillBalance(Bytes* b, size_t at, int t, int, Random* rnd) {
  Put8(b, at + 11, t == 0 ? 0 : static_cast<unsigned>(rnd->Range(2, 8)));
}
void FillOfs9(Bytes* b, size_t at, int t, int, Random* rnd) {
  Put8(b, at + 9, t == 0 ? 0 : static_cast<unsigned>(rnd->Range(5, 15)));
}
void FillNaTune(Bytes* b, size_t at, int t, int, Random* rnd) {
  Put8(b, at + 9, static_cast<unsigned>(t * 5 + rnd->Range(0, 3)));
  Put8(b, at + 10, static_cast<unsigned>(t * 3));
  Put8(b, at + 11, static_cast<unsigned>(0x10 * t + rnd->Range(0, 9)));
}
void FillTurbo(Bytes* b, size_t at, int t, int, Random* rnd) {
  Put8(b, at + 9, static_cast<unsigned>(0x10 + 0x0F * t));
  Put8(b, at + 18, static_cast<unsigned>(100 + 15 * t + rnd->Range(0, 5)));
  Put8(b, at + 19, static_cast<unsigned>(60 + 8 * t));
}
void FillFlywheel(Bytes* b, size_t at, int t, int, Random*) {
  Put8(b, at + 9, static_cast<unsigned>(100 - 15 * t));
  Put8(b, at + 10, static_cast<unsigned>(5 * t));
  Put8(b, at + 11, static_cast<unsigned>(100 + 5 * t));
}
void FillClutch(Bytes* b, size_t at, int t, int, Random* rnd) {
  Put8(b, at + 9, static_cast<unsigned>(100 + 10 * t));
  Put8(b, at + 10, static_cast<unsigned>(95 - 5 * t));
  Put8(b, at + 11, static_cast<unsigned>(100 + 20 * t));
  Put8(b, at + 12, static_cast<unsigned>(rnd->Range(0, 9)));
  Put8(b, at + 13, static_cast<unsigned>(0x10 + t));
}
void FillGearbox(Bytes* b, size_t at, int t, int car, Random*) {
  Put8(b, at + 9, static_cast<unsigned>(t == 3 ? 6 : (car % 3 == 0 ? 6 : 5)));
}
void FillCooler(Bytes* b, size_t at, int t, int, Random*) { Put8(b, at + 9, static_cast<unsigned>(t * 0x0B)); }
void FillMuffler(Bytes* b, size_t at, int t, int, Random* rnd) {
  Put8(b, at + 9, t == 0 ? 0 : static_cast<unsigned>(0x20 * t + rnd->Range(0, 15)));
}
void FillLsd(Bytes* b, size_t at, int t, int, Random* rnd) {
  if (t == 0) return;
  // Front and rear: a base byte (0x69 shows the values unchanged), then the
  // initial, acceleration and deceleration groups of min, max and default.
  for (size_t side : {size_t{12}, size_t{22}}) {
    Put8(b, at + side, static_cast<unsigned>(0x69 + rnd->Range(-9, 9)));
    for (size_t g = 0; g < 3; ++g) {
      int lo = rnd->Range(5, 15), hi = rnd->Range(40, 60);
      Put8(b, at + side + 1 + 3 * g, static_cast<unsigned>(lo));
      Put8(b, at + side + 2 + 3 * g, static_cast<unsigned>(hi));
      Put8(b, at + side + 3 + 3 * g, static_cast<unsigned>((lo + hi) / 2));
    }
  }
  if (t == 1) Put8(b, at + 19, 0);  // a one-way unit has no deceleration lock in front
}
void FillFrontTyre(Bytes* b, size_t at, int t, int car, Random*) {
  Put8(b, at + 10, static_cast<unsigned>(0x20 + t));
  Put8(b, at + 12, static_cast<unsigned>(car % 6));
}

Bytes ChassisRows(Random* rnd) {
  RowWriter w(4, WordsOf(4));
  for (int car = 0; car < kCarCount; ++car) {
    size_t at = w.NewRow(static_cast<unsigned>(car));
    Bytes& b = w.data();
    Put8(&b, at + 5, static_cast<unsigned>(car % 4));
    Put8(&b, at + 6, static_cast<unsigned>(rnd->Range(40, 62)));  // front weight share
    Put8(&b, at + 7, static_cast<unsigned>(rnd->Range(45, 60)));
    Put16(&b, at + 8, static_cast<unsigned>(rnd->Range(3900, 4800)));  // length, mm
    Put16(&b, at + 10, static_cast<unsigned>(rnd->Range(1150, 1450)));  // height, mm
    Put16(&b, at + 12, static_cast<unsigned>(rnd->Next() & 0x0FFF));
    Put16(&b, at + 14, static_cast<unsigned>(kCars[car].race ? rnd->Range(950, 1150) : rnd->Range(1050, 1600)));
    Put16(&b, at + 16, static_cast<unsigned>(0x1000 + car));
    Put16(&b, at + 18, static_cast<unsigned>(rnd->Next() & 0xFF));
  }
  return w.data();
}

Bytes WeightReductionRows(Random* rnd) {
  RowWriter w(5, WordsOf(5));
  for (int car = 0; car < kCarCount; ++car) {
    for (int stage = 0; stage < 4; ++stage) {
      size_t at = w.NewRow(static_cast<unsigned>(car));
      Bytes& b = w.data();
      PutI32(&b, at + 4, stage * (4000 + rnd->Range(0, 20) * 500));
      Put16(&b, at + 8, static_cast<unsigned>(stage * (40 + rnd->Range(0, 15))));  // tenths of a percent
      Put8(&b, at + 10, static_cast<unsigned>(stage * 2));
      Put8(&b, at + 11, static_cast<unsigned>(stage));
    }
  }
  return w.data();
}

Bytes RacingBodyRows(Random* rnd) {
  RowWriter w(6, WordsOf(6));
  for (int car = 0; car < kCarCount; ++car) {
    if (!kCars[car].race && car % 3 != 0) continue;  // not every car has a body kit
    size_t at = w.NewRow(static_cast<unsigned>(car));
    Bytes& b = w.data();
    PutI32(&b, at + 4, 45000 + rnd->Range(0, 40) * 1000);
    Put16(&b, at + 8, static_cast<unsigned>(0x10 + car));
    Put16(&b, at + 10, static_cast<unsigned>(0x20 + car));
    Put8(&b, at + 12, static_cast<unsigned>(rnd->Range(3, 12)));
    Put8(&b, at + 13, static_cast<unsigned>(rnd->Range(60, 90)));
    Put8(&b, at + 14, static_cast<unsigned>(1 + car % 3));
    // Downforce: middle, maximum, minimum per side, in hundredths.
    Put8(&b, at + 16, static_cast<unsigned>(rnd->Range(100, 130)));
    Put8(&b, at + 17, static_cast<unsigned>(rnd->Range(80, 99)));
    Put8(&b, at + 18, static_cast<unsigned>(rnd->Range(140, 160)));
    Put8(&b, at + 19, static_cast<unsigned>(rnd->Range(110, 140)));
    Put8(&b, at + 20, static_cast<unsigned>(rnd->Range(90, 109)));
    Put8(&b, at + 21, static_cast<unsigned>(rnd->Range(150, 170)));
    Put16(&b, at + 22, static_cast<unsigned>(rnd->Range(10, 40)));
    Put16(&b, at + 24, static_cast<unsigned>(rnd->Range(10, 40)));
    Put16(&b, at + 26, static_cast<unsigned>(rnd->Range(1700, 1990)));  // width, mm
  }
  return w.data();
}

Bytes EngineRows(const StringIndex& ix, Random* rnd) {
  RowWriter w(7, WordsOf(7));
  for (int car = 0; car < kCarCount; ++car) {
    const int e = kCars[car].engine;
    const Engine& engine = kEngines[e];
    size_t at = w.NewRow(static_cast<unsigned>(car));
    Bytes& b = w.data();
    Put16(&b, at + 4, ix.engine_code[e]);
    Put16(&b, at + 6, ix.engine_layout[e]);
    Put16(&b, at + 8, ix.engine_valves[e]);
    Put16(&b, at + 10, static_cast<unsigned>(e));
    for (size_t k = 12; k < 44; ++k) Put8(&b, at + k, static_cast<unsigned>(rnd->Range(0, 255)));  // power curve
    Put16(&b, at + 44, engine.displacement);
    Put16(&b, at + 46, engine.ps);
    Put16(&b, at + 48, engine.rpm / 10);
    Put16(&b, at + 50, engine.torque);
    Put16(&b, at + 52, ix.torque_text[e]);
    Put8(&b, at + 54, engine.ofs36);
  }
  // The blank engine slot, and one whose torque text points past the list.
  size_t at = w.NewRow(0xFFFF);
  Bytes& b = w.data();
  Put16(&b, at + 4, ix.engine_code[kEngineCount - 1]);
  Put16(&b, at + 6, ix.engine_layout[kEngineCount - 1]);
  Put16(&b, at + 8, ix.engine_valves[kEngineCount - 1]);
  Put16(&b, at + 52, 0xFFFF);
  return w.data();
}

Bytes DrivetrainRows(Random* rnd) {
  RowWriter w(14, WordsOf(14));
  for (int car = 0; car < kCarCount; ++car) {
    size_t at = w.NewRow(static_cast<unsigned>(car));
    Bytes& b = w.data();
    Put8(&b, at + 4, static_cast<unsigned>(car % 4));
    Put8(&b, at + 5, static_cast<unsigned>(0x3C + car % 5));
    for (size_t k = 6; k < 16; ++k) Put8(&b, at + k, static_cast<unsigned>(rnd->Range(0, 255)));
  }
  return w.data();
}

Bytes SuspensionRows(Random* rnd) {
  RowWriter w(19, WordsOf(19));
  for (int car = 0; car < kCarCount; ++car) {
    for (int t = 0; t < 4; ++t) {
      size_t at = w.NewRow(static_cast<unsigned>(car));
      Bytes& b = w.data();
      PutI32(&b, at + 4, t == 0 ? 0 : 8000 * t + rnd->Range(0, 20) * 500);
      Put8(&b, at + 8, static_cast<unsigned>(t));
      // Groups of three: minimum, maximum, default.
      auto group = [&](size_t off, int lo, int hi) {
        int a = rnd->Range(lo, (lo + hi) / 2), z = rnd->Range((lo + hi) / 2, hi);
        Put8(&b, at + off, static_cast<unsigned>(a));
        Put8(&b, at + off + 1, static_cast<unsigned>(z));
        Put8(&b, at + off + 2, static_cast<unsigned>((a + z) / 2));
      };
      group(9, 20, 150);   // front spring rate, tenths
      group(12, 20, 150);  // rear
      // Camber and toe around 128 (zero), in twentieths.
      Put8(&b, at + 15, static_cast<unsigned>(128 - rnd->Range(0, 60)));
      Put8(&b, at + 16, static_cast<unsigned>(128 + rnd->Range(0, 20)));
      Put8(&b, at + 17, static_cast<unsigned>(128 - rnd->Range(0, 60)));
      Put8(&b, at + 18, static_cast<unsigned>(128 + rnd->Range(0, 20)));
      group(19, 80, 160);  // front ride height
      group(22, 80, 160);
      group(29, 10, 90);   // stroke, tenths
      group(32, 10, 90);
      // Damper and stabiliser settings: a default and a maximum.
      for (size_t off : {size_t{39}, size_t{46}, size_t{53}, size_t{60}, size_t{67}, size_t{71}}) {
        Put8(&b, at + off, static_cast<unsigned>(rnd->Range(1, 5)));
        Put8(&b, at + off + 3, static_cast<unsigned>(rnd->Range(6, 10)));
      }
    }
  }
  return w.data();
}

Bytes RearTyreRows() {
  RowWriter w(24, WordsOf(24));
  for (int car = 0; car < kCarCount; ++car) {
    for (int t = 0; t < 8; ++t) {
      size_t at = w.NewRow(static_cast<unsigned>(car));
      Bytes& b = w.data();
      // No price: the type, link and compound sit four bytes earlier.
      Put8(&b, at + 4, static_cast<unsigned>(t));
      Put8(&b, at + 6, static_cast<unsigned>(0x28 + t));
      Put8(&b, at + 8, static_cast<unsigned>(car % 6));
    }
  }
  return w.data();
}

Bytes CarBaseRows(const StringIndex& ix, Random* rnd) {
  const int words = WordsOf(31);
  Bytes data;
  for (int car = 0; car < kCarCount; ++car) {
    const Car& c = kCars[car];
    size_t at = data.size();
    data.resize(at + 2 * static_cast<size_t>(words), 0);
    // Word 0: the car code; its low three bits mark race cars.
    Put16(&data, at, (static_cast<unsigned>(car) << 3) | (c.race ? 5u : 0u));
    Put16(&data, at + 2, 0x0100 + static_cast<unsigned>(c.maker));
    Put16(&data, at + 4, static_cast<unsigned>(c.engine));
    Put16(&data, at + 6, static_cast<unsigned>(c.race ? rnd->Range(950, 1150) : rnd->Range(1050, 1600)));  // kg
    for (size_t k = 8; k < 58; ++k) Put8(&data, at + k, static_cast<unsigned>(rnd->Range(0, 255)));
    Put16(&data, at + 58, c.tuner);
    Put16(&data, at + 60, ix.maker[static_cast<size_t>(c.maker)]);
    Put16(&data, at + 62, ix.model[static_cast<size_t>(car)]);
    Put16(&data, at + 64, static_cast<unsigned>(1990 + car % 10));  // model year
    Put16(&data, at + 66, static_cast<unsigned>(car));
    PutI32(&data, at + 68, c.price);
  }
  return data;
}

// Tables that the construct run never reads, at row lengths of their own.
Bytes OtherTable(int split, int rows, Random* rnd) {
  Bytes data(static_cast<size_t>(rows) * 2 * static_cast<size_t>(WordsOf(split)));
  for (uint8_t& byte : data) byte = static_cast<uint8_t>(rnd->Range(0, 255));
  return data;
}

// ---------------------------------------------------------------------------
// Containers.

// GTDTl layout (little-endian):
//   0   5  "GTDTl"   5  1  zero
//   6   2  twice the number of pieces
//   8i  4  offset of piece i (i from 1)   8i+4  4  its length
// The pieces follow the table, each starting on a 16-byte boundary.
Bytes Container(const std::vector<Bytes>& pieces) {
  Bytes b(8 + 8 * pieces.size(), 0);
  std::memcpy(&b[0], "GTDTl", 5);
  Put16(&b, 6, static_cast<unsigned>(2 * pieces.size()));
  for (size_t i = 0; i < pieces.size(); ++i) {
    while (b.size() % 16 != 0) b.push_back(0);
    Put32(&b, 8 * (i + 1), static_cast<uint32_t>(b.size()));
    Put32(&b, 8 * (i + 1) + 4, static_cast<uint32_t>(pieces[i].size()));
    b.insert(b.end(), pieces[i].begin(), pieces[i].end());
  }
  return b;
}

Bytes GameContainer(const StringIndex& ix) {
  Random rnd(0x4B455354u);
  std::vector<Bytes> pieces(31);
  auto at = [&](int n) -> Bytes& { return pieces[static_cast<size_t>(n - 1)]; };
  at(1) = TypedParts(1, 2, 3500, &rnd, nullptr);
  at(2) = TypedParts(2, 2, 2000, &rnd, nullptr);
  at(3) = OtherTable(3, 40, &rnd);
  at(4) = ChassisRows(&rnd);
  at(5) = WeightReductionRows(&rnd);
  at(6) = RacingBodyRows(&rnd);
  at(7) = EngineRows(ix, &rnd);
  at(8) = TypedParts(8, 2, 6000, &rnd, FillPolish);
  at(9) = TypedParts(9, 2, 7500, &rnd, FillBalance);
  at(10) = TypedParts(10, 2, 12000, &rnd, FillOfs9);
  at(11) = TypedParts(11, 2, 2500, &rnd, FillOfs9);
  at(12) = TypedParts(12, 4, 9000, &rnd, FillNaTune);
  at(13) = TypedParts(13, 5, 12000, &rnd, FillTurbo);
  at(14) = DrivetrainRows(&rnd);
  at(15) = TypedParts(15, 4, 3000, &rnd, FillFlywheel);
  at(16) = TypedParts(16, 4, 2500, &rnd, FillClutch);
  at(17) = TypedParts(17, 2, 4000, &rnd, nullptr);
  at(18) = TypedParts(18, 4, 8000, &rnd, FillGearbox);
  at(19) = SuspensionRows(&rnd);
  at(20) = TypedParts(20, 3, 4500, &rnd, FillCooler);
  at(21) = TypedParts(21, 4, 2000, &rnd, FillMuffler);
  at(22) = TypedParts(22, 6, 5000, &rnd, FillLsd);
  at(23) = TypedParts(23, 8, 1500, &rnd, FillFrontTyre);
  at(24) = RearTyreRows();
  at(25) = OtherTable(25, 64, &rnd);
  at(26) = OtherTable(26, 20, &rnd);
  at(27) = OtherTable(27, 12, &rnd);
  at(28) = TypedParts(28, 2, 6500, &rnd, nullptr);
  at(29) = TypedParts(29, 2, 5500, &rnd, nullptr);
  at(30) = OtherTable(30, 5, &rnd);
  at(30).push_back(0x7F);  // an odd length: its last dump word takes the byte behind it
  at(31) = CarBaseRows(ix, &rnd);
  return Container(pieces);
}

// A text piece: signed record count, then records of a length byte, the
// text and a zero byte.
Bytes TextPiece(const std::vector<std::string>& texts) {
  Bytes b;
  Append16(&b, static_cast<unsigned>(texts.size()));
  for (const std::string& t : texts) {
    b.push_back(static_cast<uint8_t>(t.size()));
    b.insert(b.end(), t.begin(), t.end());
    b.push_back(0);
  }
  return b;
}

Bytes DevContainer() {
  std::vector<Bytes> pieces;
  pieces.push_back(TextPiece({"Start", "Continue", "Garage", "Car Dealers", "Tune-up Shop", "Licence Tests",
                              "Races", "Go Race!", "Back", "Yes", "No", "Are you sure?", "Saving...",
                              "Do not switch off the console."}));
  pieces.push_back(TextPiece({
      "",
      "Welcome to the tuning shop. Pick a part category on the left.",
      "Weight reduction takes mass out of the body shell. Each stage removes more, and the car's balance "
      "shifts with it. Stages can't be removed once fitted.",
      "A fully customised gearbox lets you set every ratio and the final drive; the longest ratio "
      "decides the top speed, the shortest how hard the car pulls away. Test each change on the track.",
      "Tyres wear faster on rough surfaces.",
  }));
  std::vector<std::string> events;
  for (int i = 0; i < 300; ++i) {
    char text[64];
    std::snprintf(text, sizeof text, "Event %03d - %s Cup, round %d", i, i % 2 ? "Sunday" : "Clubman", i % 7 + 1);
    events.push_back(text);
  }
  pieces.push_back(TextPiece(events));
  // A record whose text holds a zero byte: the listing stops there.
  Bytes notes = TextPiece({"Lap record", std::string("Best lap\0 (hidden)", 18), "Prize money"});
  pieces.push_back(notes);
  pieces.push_back(TextPiece({}));  // no records
  return Container(pieces);
}

std::string SettingsText() {
  std::string text =
      "; Settings for the made-up sample data set.\r\n"
      "[globals]\r\n"
      "GTDTName=gtmode_data.dat\r\n"
      "WSDBName=jpn_unistrdb.dat\r\n"
      "devName=gtmode_data_dev.dat\r\n"
      "ResultNameBase=MorvesaJ\r\n"
      "[lengths]\r\n"
      "; words per row of every piece without a key of its own\r\n"
      "0=6\r\n";
  for (char c : kestrin::CategoryRowLengthLines()) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const SplitSpec& s : kOtherRowLengths) {
    text += "; piece " + std::to_string(s.number) + ": a table construct doesn't read\r\n";
    text += std::to_string(s.number) + "=" + std::to_string(s.words) + "\r\n";
  }
  return text;
}

bool WriteFile(const std::string& path, const void* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "%s - File Creation Error\n", path.c_str());
    return false;
  }
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  if (std::fclose(f) != 0) ok = false;
  if (!ok) std::fprintf(stderr, "%s - File Write Error\n", path.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample FOLDER\nWrites a made-up game data set into FOLDER.\n");
    return 2;
  }
  std::string folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';

  StringTable strings;
  const StringIndex ix = BuildStrings(&strings);
  const Bytes wsdb = strings.Serialize();
  const Bytes game = GameContainer(ix);
  const Bytes dev = DevContainer();
  const std::string ini = SettingsText();

  bool ok = WriteFile(folder + "gtmode_data.dat", game.data(), game.size());
  ok = WriteFile(folder + "jpn_unistrdb.dat", wsdb.data(), wsdb.size()) && ok;
  ok = WriteFile(folder + "gtmode_data_dev.dat", dev.data(), dev.size()) && ok;
  ok = WriteFile(folder + "Kestrin.ini", ini.data(), ini.size()) && ok;
  return ok ? 0 : 1;
}
