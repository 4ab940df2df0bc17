// The generated repair tips: faults and cures as a bench technician notes them, for
// the kinds of equipment a shop sees and the makes that sell them.
#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

#include "generation.h"
#include "repairtips/tips_table.h"
#include "shop_generator.h"

namespace shop_generator {

namespace {

using repairtips::TipRecord;

// A symptom and its cure stay together in one entry so that a random pick can't join a fault to
// the wrong repair. Both are views, so they need text that outlives them, such as the literals
// below.
struct Fault {
    std::string_view symptom;
    std::string_view cure;
};

// Groups the faults under the kind of equipment that can have them, along with the prefix its
// model numbers start with. The fault list must not be empty, since TipMaker::Next picks an entry
// from it without checking.
struct Equipment {
    std::string_view name;
    std::string_view modelPrefix;
    std::vector<Fault> faults;
};

const std::vector<Equipment>& Equipments() {
    // Built once, on the first call, and kept until the program ends. That lets TipMaker::Next
    // hold references into the table while it assembles a record.
    static const std::vector<Equipment> kEquipments = {
        {"TV",
         "CH",
         {{"NO RASTER, AUDIO OK", "REPLACE HORIZ OUTPUT TRANSISTOR, CHECK DAMPER DIODE"},
          {"VERTICAL COLLAPSE, ONE HORIZ LINE", "REPLACE VERT OUTPUT IC AND 1000UF FILTER"},
          {"INTERMITTENT SHUTDOWN WHEN WARM", "RESOLDER FLYBACK PINS AND HOT HEAT SINK"},
          {"DEAD, MAIN FUSE BLOWN", "SHORTED HOT; REPLACE FUSE, CHECK B+ REGULATOR"},
          {"PICTURE TOO BRIGHT WITH RETRACE LINES", "OPEN SCREEN RESISTOR ON CRT BOARD"},
          {"NO COLOR, B/W PICTURE OK", "3.58 MHZ CRYSTAL OPEN, REPLACE"}}},
        {"VCR",
         "VR",
         {{"EATS TAPES ON EJECT", "REPLACE IDLER TIRE AND CLEAN TAKE-UP REEL"},
          {"NO FAST FORWARD OR REWIND", "SLIPPING IDLER, REPLACE IDLER ASSEMBLY"},
          {"SNOWY PLAYBACK, RECORD OK", "CLEAN VIDEO HEADS, CHECK HEAD AMP SOLDER"},
          {"SHUTS OFF AFTER 5 SECONDS", "BROKEN CAPSTAN BELT, REPLACE BELT KIT"},
          {"CLOCK FLASHES, NO FUNCTIONS", "DRIED FILTER CAPS IN POWER SUPPLY"}}},
        {"STEREO",
         "SR",
         {{"NO SOUND ONE CHANNEL", "REPLACE STK OUTPUT IC, CHECK EMITTER RESISTORS"},
          {"PROTECT RELAY CLICKS, NO AUDIO", "DC ON OUTPUT: SHORTED DRIVER TRANSISTOR"},
          {"HUM IN BOTH CHANNELS", "REPLACE MAIN FILTER CAPACITORS"},
          {"FM DRIFTS OFF STATION", "REPLACE AFC VARACTOR, REALIGN FRONT END"}}},
        {"CD PLAYER",
         "CDP",
         {{"WILL NOT READ DISC", "CLEAN LENS; WEAK LASER, REPLACE PICKUP"},
          {"SKIPS ON ALL DISCS", "LUBRICATE SLED RAILS, ADJUST TRACKING GAIN"},
          {"TRAY WILL NOT OPEN", "REPLACE LOADING BELT"}}},
        {"CAMCORDER",
         "CCD",
         {{"NO POWER ON BATTERY", "RESOLDER DC-DC CONVERTER BOARD"},
          {"TAPE LOADS THEN EJECTS", "REPLACE MODE SWITCH, CHECK LOADING GEARS"},
          {"VIEWFINDER DARK", "OPEN VF BACKLIGHT, REPLACE"}}},
        {"MICROWAVE",
         "MW",
         {{"RUNS BUT NO HEAT", "CHECK HV DIODE AND CAPACITOR, THEN MAGNETRON"},
          {"BLOWS FUSE WHEN DOOR CLOSES", "REPLACE MONITOR INTERLOCK SWITCH"},
          {"TURNTABLE DOES NOT TURN", "REPLACE TURNTABLE MOTOR"}}},
        {"MONITOR",
         "CM",
         {{"HORIZ LINE ONLY", "REPLACE VERT OUTPUT IC"},
          {"PICTURE SHRINKS WHEN WARM", "DRIED CAPS IN B+ SUPPLY"},
          {"NO SYNC, PICTURE ROLLS", "COLD SOLDER AT SYNC PROCESSOR"}}},
        {"AMPLIFIER",
         "PA",
         {{"DISTORTION AT LOW VOLUME", "BIAS DRIFT: REPLACE BIAS TRIMMER, RESET IDLE"},
          {"BLOWS RAIL FUSES", "SHORTED OUTPUT PAIR, REPLACE BOTH"}}}};
    return kEquipments;
}

// The make is picked independently of the equipment, so any make here can appear with any kind of
// equipment.
constexpr std::string_view kMakes[] = {
    "ZENITH",  "RCA",      "SONY",    "PANASONIC", "MAGNAVOX",   "SANYO",        "SHARP",
    "TOSHIBA", "SYLVANIA", "GE",      "HITACHI",   "JVC",        "FISHER",       "EMERSON",
    "QUASAR",  "PHILCO",   "SAMSUNG", "GOLDSTAR",  "MITSUBISHI", "CURTIS MATHES"};
// The two empty entries leave some tips without a comment. Repeating an entry is the way to make
// it more frequent.
constexpr std::string_view kComments[] = {"",
                                          "",
                                          "COMMON FAILURE ON THIS CHASSIS",
                                          "CHECK FOR COLD SOLDER FIRST",
                                          "SERVICE BULLETIN ISSUED",
                                          "ORDER PART FROM MANUFACTURER",
                                          "ALSO SEEN ON SISTER MODELS",
                                          "TAKES ABOUT ONE HOUR"};

// Adds one random symbol at a time until the length is reached; a length of zero or less gives an
// empty string.
std::string Code(std::mt19937& random, int length) {
    // The letters I, O and Q are left out, while all ten digits are present.
    static constexpr std::string_view kSymbols = "ABCDEFGHJKLMNPRSTUVWXYZ0123456789";
    std::string code;
    while (static_cast<int>(code.size()) < length) code += Pick(random, kSymbols);
    return code;
}

}  // namespace

// Picks the equipment first and then a fault from that equipment's own list, so a microwave never
// gets a tape fault. Every draw advances the maker's one generator, so the sequence of tips
// depends on the order of calls.
TipRecord TipMaker::Next() {
    const Equipment& equipment = Pick(random_, Equipments());
    const Fault& fault = Pick(random_, equipment.faults);
    TipRecord record;
    // The fields are positional: equipment, make, model, two codes, symptom, cure, comment. A
    // braced list is evaluated from left to right, so the random draws happen in this order too,
    // and moving an entry changes the generated values as well as the column. A TV model is CH-
    // and two to four digits.
    record.fields = {
        std::string(equipment.name),
        std::string(Pick(random_, kMakes)),
        std::string(equipment.modelPrefix) + "-" + Digits(random_, Between(random_, 2, 4)),
        Code(random_, Between(random_, 6, 12)),
        Code(random_, Between(random_, 4, 8)),
        std::string(fault.symptom),
        std::string(fault.cure),
        std::string(Pick(random_, kComments))};
    return record;
}

// Fills a tips table with count random tips and returns true only if the indexes, the inserts and
// the commit all succeeded. The Generation object must be entered before the table is opened and
// stays alive until the function returns.
bool MakeTips(const std::string& folder, int count) {
    Generation generation(folder);
    if (!generation.Entered()) return false;
    repairtips::TipsTable table;
    if (!repairtips::OpenTable(table)) return false;
    // Carries the first failure through the remaining steps: once it is false, no further index is
    // created and no tip is inserted, but the transaction is still ended and the table closed.
    bool made = true;
    for (const repairtips::ColumnInfo& column : repairtips::kColumns)
        made = made && repairtips::CreateIndex(table, column.indexName, column.name);
    // One transaction, its pages in memory: the inserts of a generated file need no
    // commit of their own.
    sqlite3_exec(table.db, "PRAGMA cache_size = -2000000; BEGIN", nullptr, nullptr, nullptr);
    // One maker serves the whole run, so its random state carries on from tip to tip.
    TipMaker maker;
    for (int n = 0; made && n < count; ++n) made = repairtips::Insert(table, maker.Next());
    // The statement runs before made is tested, so the transaction is ended on failure too. A
    // successful rollback still yields false because of the final operand. The indexes were
    // created before BEGIN, so a rollback takes back the inserts but not them.
    made = sqlite3_exec(table.db, made ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) ==
               SQLITE_OK &&
           made;
    // A negative cache size counts KiB, so this lowers the limit from about 2 GB to about 2 MB. It
    // follows the end of the transaction, which needed the large cache, and must precede CloseAll
    // while the connection is still open.
    sqlite3_exec(table.db, "PRAGMA cache_size = -2000", nullptr, nullptr, nullptr);
    repairtips::CloseAll(table);
    return made;
}

}  // namespace shop_generator
