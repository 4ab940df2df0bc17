// The generated customers: people and businesses of a small town's repair shop, each
// record from its own random numbers, so that record r is the same at every count.
#include <string>
#include <string_view>

#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "generation.h"
#include "shop_generator.h"

namespace shop_generator {

namespace {

using customers::CustomerRecord;

// The fields of the job, after the name and address ones that customers::Field names.
enum JobField {
    // These values are positions in CustomerRecord::fields, counting up by one from 7, so
    // kTaxExemptNumber is 19. A name put in between moves every later text into another field.
    kTelephone = 7,
    kTransactionType,
    kDepartmentCodes,
    kManufacturer,
    kIdNumbers,
    kProblem,
    kEstimate,
    kEstimateStatus,
    kProposed,
    kAction,
    kTransactionStatus,
    kRemarks,
    kTaxExemptNumber
};

// No name begins with Q and no company with X: those initials are the aging
// customer's alone.
constexpr std::string_view kLastNames[] = {
    "ANDERSON", "BAKER",    "BROWN",    "CARLSON",  "CHAVEZ",   "COLLINS", "DAVIS",   "DIETRICH",
    "EVANS",    "FISCHER",  "FOSTER",   "GARCIA",   "GORDON",   "HANSEN",  "HARRIS",  "HOFFMAN",
    "JACKSON",  "JENSEN",   "JOHNSON",  "KELLER",   "KOWALSKI", "LARSON",  "LEWIS",   "MARTINEZ",
    "MCCARTHY", "MEYER",    "MILLER",   "MORGAN",   "NELSON",   "NGUYEN",  "O'BRIEN", "OLSON",
    "PETERSON", "PHILLIPS", "RAMIREZ",  "REYNOLDS", "ROBERTS",  "SANCHEZ", "SCHMIDT", "SCHULTZ",
    "SULLIVAN", "TAYLOR",   "THOMPSON", "TURNER",   "VOGEL",    "WAGNER",  "WALSH",   "WEBER",
    "WILSON",   "YOUNG",    "ZIMMERMAN"};
// Pick draws one number whatever the length of a list, so adding or reordering entries here can
// change the first name of any record but leaves the fields drawn afterwards as they were.
constexpr std::string_view kFirstNames[] = {
    "ALICE",    "ARTHUR", "BARBARA", "BETTY",  "CAROL",    "CHARLES", "DAVID",    "DONALD",
    "DOROTHY",  "EDWARD", "ELAINE",  "FRANK",  "GEORGE",   "HELEN",   "HOWARD",   "IRENE",
    "JAMES",    "JOAN",   "JOSEPH",  "JUDY",   "KAREN",    "KENNETH", "LINDA",    "LOUIS",
    "MARGARET", "MARIA",  "MARK",    "NANCY",  "PATRICIA", "PAUL",    "RAYMOND",  "RICHARD",
    "ROBERT",   "RUTH",   "SANDRA",  "STEVEN", "SUSAN",    "THOMAS",  "VIRGINIA", "WALTER"};
constexpr std::string_view kTrades[] = {
    "TV & APPLIANCE", "ELECTRIC", "MUSIC CENTER", "AUTO SALES",    "REAL ESTATE", "INSURANCE",
    "FUNERAL HOME",   "HARDWARE", "PHARMACY",     "DENTAL OFFICE", "SUPPER CLUB", "FARM SUPPLY"};
constexpr std::string_view kInstitutions[] = {
    "ST. MARY'S HOSPITAL", "LINCOLN ELEMENTARY SCHOOL", "FIRST LUTHERAN CHURCH",  "CITY OF PEORIA",
    "HOLIDAY INN EAST",    "BRADLEY UNIVERSITY",        "AMERICAN LEGION POST 2", "PUBLIC LIBRARY",
    "ELKS LODGE 20"};
constexpr std::string_view kStreets[] = {
    "MAIN ST",       "ELM ST",          "OAK AVE",         "MAPLE DR",    "UNIVERSITY ST",
    "KNOXVILLE AVE", "WAR MEMORIAL DR", "SHERIDAN RD",     "PROSPECT RD", "FARMINGTON RD",
    "GLEN AVE",      "LAKE AVE",        "FOREST HILL AVE", "HIGH ST",     "WASHINGTON ST"};
// City and area code are picked as one entry, so that a telephone number fits the address.
struct Town {
    std::string_view cityStateZip;
    std::string_view areaCode;
};
// Each entry has an equal chance, so a town listed twice, such as PEORIA with its two ZIP codes,
// comes up in two of ten picks.
constexpr Town kTowns[] = {{"PEORIA,IL 61602", "309"},         {"PEORIA,IL 61614", "309"},
                           {"PEORIA HEIGHTS,IL 61616", "309"}, {"EAST PEORIA,IL 61611", "309"},
                           {"PEKIN,IL 61554", "309"},          {"WASHINGTON,IL 61571", "309"},
                           {"MORTON,IL 61550", "309"},         {"CHILLICOTHE,IL 61523", "309"},
                           {"CANTON,IL 61520", "309"},         {"BLOOMINGTON,IL 61701", "309"}};
constexpr std::string_view kMakes[] = {"ZENITH",   "RCA",   "SONY",    "PANASONIC",
                                       "MAGNAVOX", "SANYO", "SHARP",   "TOSHIBA",
                                       "SYLVANIA", "GE",    "HITACHI", "JVC"};
// The four texts belong together: one pick supplies them all, so that the problem, the proposed
// repair and the action describe the same fault on the same equipment.
struct Job {
    std::string_view equipment;
    std::string_view problem;
    std::string_view proposed;
    std::string_view action;
};
constexpr Job kJobs[] = {
    {"25IN COLOR TV", "NO PICTURE, SOUND OK", "REPLACE FLYBACK", "REPLACED FLYBACK, ADJ FOCUS"},
    {"19IN COLOR TV", "DEAD, FUSE BLOWN", "REPLACE HOR OUTPUT", "REPLACED HOT AND FUSE"},
    {"VCR", "EATS TAPES", "BELT KIT, IDLER", "INSTALLED BELTS AND IDLER TIRE"},
    {"VCR", "NO REWIND", "IDLER ASSEMBLY", "REPLACED IDLER, CLEANED HEADS"},
    {"STEREO RECEIVER", "NO SOUND LEFT CH", "OUTPUT IC", "REPLACED STK OUTPUT IC"},
    {"CD PLAYER", "SKIPS, WONT READ", "LASER PICKUP", "REPLACED PICKUP, ADJ TRACKING"},
    {"CAMCORDER", "NO POWER ON BATT", "DC-DC CONVERTER", "RESOLDERED CONVERTER BOARD"},
    {"MICROWAVE", "RUNS, NO HEAT", "MAGNETRON", "REPLACED MAGNETRON AND DIODE"},
    {"COMPUTER MONITOR", "HORIZ LINE ONLY", "VERT IC", "REPLACED VERT OUTPUT IC"},
    {"CAR STEREO", "NO DISPLAY", "DISPLAY DRIVER", "REPLACED DISPLAY LAMPS"}};
// Repeated entries act as weights: REPAIR is two of the five, so about two records in five get it.
constexpr std::string_view kTransactionTypes[] = {"REPAIR", "REPAIR", "WARRANTY REPAIR", "SALE",
                                                  "SERVICE CONTRACT"};
constexpr std::string_view kDepartments[] = {"SVC", "SVC/PARTS", "SALES", "SVC"};
constexpr std::string_view kEstimateStates[] = {"APPROVED BY PHONE", "APPROVED IN WRITING",
                                                "CALL BEFORE REPAIR", "WAITING FOR APPROVAL"};
constexpr std::string_view kJobStates[] = {"COMPLETE - PICKED UP", "COMPLETE - CALLED CUSTOMER",
                                           "WAITING FOR PARTS", "ON THE BENCH", "READY FOR PICKUP"};
// Three of the eight entries are empty, which leaves about three records in eight without a
// remark.
constexpr std::string_view kRemarkTexts[] = {"",
                                             "",
                                             "",
                                             "PREFERS MORNING CALLS",
                                             "SECOND TV IN DEN",
                                             "REPEAT CUSTOMER",
                                             "PAYS BY CHECK ONLY",
                                             "LEAVE AT FRONT DESK"};

// Gives LAST,FIRST without a blank after the comma. Company relies on that comma to find where the
// surname ends.
std::string Owner(std::mt19937& random) {
    return std::string(Pick(random, kLastNames)) + "," + std::string(Pick(random, kFirstNames));
}

// A business named after its owner (one in five), one of the town's institutions (one
// in five; they pay no sales tax), or a private customer.
enum class Kind { Business, Institution, Private };

// Remainders 2, 3 and 4 all fall to the default, so three customers in five are private.
Kind CustomerKind(std::mt19937& random) {
    switch (random() % 5) {
        case 0:
            return Kind::Business;
        case 1:
            return Kind::Institution;
        default:
            return Kind::Private;
    }
}

// A business takes the surname before the comma: "BAKER,ALICE" with the trade "HARDWARE" becomes
// "BAKER HARDWARE". A name without a comma would be used whole. A private customer gets an empty
// text and draws no number, so the draws that follow depend on the kind.
std::string Company(std::mt19937& random, Kind kind, const std::string& name) {
    switch (kind) {
        case Kind::Business:
            return name.substr(0, name.find(',')) + " " + std::string(Pick(random, kTrades));
        case Kind::Institution:
            return std::string(Pick(random, kInstitutions));
        default:
            return "";
    }
}

// Digits never starts with a zero, so the first number ends in 0110 to 0199. One customer in four
// also gets a work number, 0210 to 0299, which takes two more draws from the engine.
std::string Telephone(std::mt19937& random, std::string_view areaCode) {
    std::string number = "(" + std::string(areaCode) + ") 555-01" + Digits(random, 2);
    if (random() % 4 == 0) number += " WK 555-02" + Digits(random, 2);
    return number;
}

// The customer fields of record r; no invoices.
CustomerRecord GeneratedCustomer(int r) {
    // A fresh engine for each record carries nothing over from the record before. The product
    // wraps at 32 bits, and since the multiplier is odd, different record numbers still give
    // different seeds: 1 gives 2654435761 and 2 gives 1013904226.
    std::mt19937 random(static_cast<unsigned>(r) * 2654435761u);
    CustomerRecord record;
    // The statements below share one engine, so their order is part of the result: a draw added,
    // removed or moved changes the fields filled after it.
    auto& fields = record.fields;
    // The random number fixes only the age, 0 to 400 days; the date itself moves with the platform
    // clock.
    fields[customers::kDate] = DateText(DaysAgo(Between(random, 0, 400)));
    // Takes no random number: record 1 has account 32001, and no two records share one.
    fields[customers::kAccount] = std::to_string(32000 + r);
    fields[customers::kName] = Owner(random);
    // Kept beyond the company name because the tax fields at the end must agree with it.
    const Kind kind = CustomerKind(random);
    fields[customers::kCompany] = Company(random, kind, fields[customers::kName]);
    // The house number has three or four digits, so it lies between 100 and 9999.
    fields[customers::kAddress] =
        Digits(random, Between(random, 3, 4)) + " " + std::string(Pick(random, kStreets));
    const Town& town = Pick(random, kTowns);
    fields[customers::kCityStateZip] = std::string(town.cityStateZip);
    fields[kTelephone] = Telephone(random, town.areaCode);
    fields[kTransactionType] = std::string(Pick(random, kTransactionTypes));
    fields[kDepartmentCodes] = std::string(Pick(random, kDepartments));
    const Job& job = Pick(random, kJobs);
    fields[kManufacturer] = std::string(Pick(random, kMakes)) + " " + std::string(job.equipment);
    // One record in three carries a purchase order number after the serial number.
    fields[kIdNumbers] =
        "SN " + Digits(random, 7) + (random() % 3 == 0 ? " PO " + Digits(random, 4) : "");
    fields[kProblem] = std::string(job.problem);
    // Whole multiples of five, from 4 * 5 = "20.00" to 30 * 5 = "150.00".
    fields[kEstimate] = std::to_string(Between(random, 4, 30) * 5) + ".00";
    fields[kEstimateStatus] = std::string(Pick(random, kEstimateStates));
    fields[kProposed] = std::string(job.proposed);
    fields[kAction] = std::string(job.action);
    fields[kTransactionStatus] = std::string(Pick(random, kJobStates));
    fields[kRemarks] = std::string(Pick(random, kRemarkTexts));
    const bool exempt = kind == Kind::Institution;
    // Only institutions draw these five digits. As no draw follows, the difference shifts no other
    // field.
    fields[kTaxExemptNumber] = exempt ? "IL E9" + Digits(random, 5) : "";
    fields[customers::kTaxRate] = exempt ? "0.00" : "0.06";
    return record;
}

}  // namespace

// Each record is built in the shared working copy and written from there. On a failed write the
// function returns at once: the index is not saved and the records already written are not
// removed, while the Generation object still restores the working directory.
bool MakeCustomers(const std::string& folder, int count, const CustomerShape& shape) {
    Generation generation(folder);
    if (!generation.Entered()) return false;
    // The capacity is the maximum and not count, so a small shop is set up for the same number of
    // records as the largest.
    customers::ResetCustomers(customers::kMaxRecordCapacity);
    customers::RecordFileState& records = customers::Records();
    for (int r = 1; r <= count; ++r) {
        // WriteRecord takes no arguments, so both the record number and the working copy must be
        // in place before it is called.
        records.currentRecord = r;
        records.record = GeneratedCustomer(r);
        // The default shape is empty, and calling an empty std::function would throw.
        if (shape) shape(r, records.record);
        if (!customers::WriteRecord()) return false;
    }
    return customers::SaveIndex();
}

}  // namespace shop_generator
