/*
 * Describes the layout of the program's tables as a list built in code. Small helpers each make
 * one field, the layout functions string fields together in order, and buildTables() enters each
 * layout under an object name and a file name, setting tags and flags on the entry just added.
 * allTables() builds the list on its first call and hands out the same one afterwards; findTable()
 * and TableSpec::field() search it without regard to letter case.
 */
#include "data/schema.h"

#include <algorithm>
#include <cctype>

namespace tobrin {
namespace {

constexpr const char* kLongDate = "dddd, mmmm dd, yyyy";

// These helpers fill FieldSpec by position, so a change in the order of its members has to be
// followed here. Text is the one type given a width; the others pass 0.
FieldSpec text(std::string name, int width = 20) { return {std::move(name), FieldType::Text, width, {}, false}; }
FieldSpec smallint(std::string name) { return {std::move(name), FieldType::SmallInt, 0, {}, false}; }
FieldSpec real(std::string name) { return {std::move(name), FieldType::Float, 0, {}, false}; }
FieldSpec money(std::string name) { return {std::move(name), FieldType::Currency, 0, {}, false}; }
// The format is optional: a date made without one carries an empty format, as BIRTH does in
// "females" and "males".
FieldSpec date(std::string name, std::string format = {}) {
  return {std::move(name), FieldType::Date, 0, std::move(format), false};
}
FieldSpec memo(std::string name) { return {std::move(name), FieldType::Memo, 0, {}, false}; }
// Stored as a small integer like any other; the flag sets quantities such as PUPS_WELP apart from
// numbers such as RECNO, which are made with smallint().
FieldSpec count(std::string name) {
  FieldSpec f = smallint(std::move(name));
  f.count = true;
  return f;
}
// Takes a finished field and hands it back marked, so it wraps any of the helpers above:
// required(date("DATE", kLongDate)) keeps its type and format.
FieldSpec required(FieldSpec f) {
  f.required = true;
  return f;
}

// New fields go after those already there, so the order of the calls is the order of the fields in
// the layout. The second list is this function's own copy, which is why its elements can be moved
// from.
void append(std::vector<FieldSpec>& to, std::vector<FieldSpec> more) {
  to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// One address group of a register: name, e-mail, phone, address, city, state, zip, country.
std::vector<FieldSpec> addressGroup(const std::string& p) {
  // The prefix is put before each name as it stands, underscore included: "PO_" gives PO_NAME,
  // PO_EMAIL and so on to PO_COUNTRY, eight fields a group.
  return {text(p + "NAME", 50), text(p + "EMAIL", 25), text(p + "PHONE", 13), text(p + "ADDRESS", 30),
          text(p + "CITY", 30), text(p + "STATE", 30), text(p + "ZIP", 10), text(p + "COUNTRY", 20)};
}

// "dams", "sires", "females" and "males" share this layout; only BIRTH's format differs.
std::vector<FieldSpec> registerFields(const std::string& birthFormat) {
  std::vector<FieldSpec> f = {text("BREED", 25), text("SEX", 6), text("CALL_NAME", 65), text("REG_NAME", 65),
                              text("REG_NUMBER", 20), text("COLOR", 25),
                              // the present owner's group carries the split name fields
                              text("O_NAME", 50), text("O_EMAIL", 25), text("O_F", 24), text("O_M", 1),
                              text("O_LAST", 25), text("O_PHONE", 13), text("O_ADDRESS", 30), text("O_CITY", 30),
                              text("O_STATE", 30), text("O_ZIP", 10), text("O_COUNTRY", 20)};
  append(f, addressGroup("PO_"));
  append(f, addressGroup("B_"));
  append(f, addressGroup("PB_"));
  // The sire's and dam's groups are written out because they don't fit addressGroup(): they use
  // ADD for the address, and their widths differ, SO_CITY being 20 and WO_CITY 30. PAR_SIRE and
  // PAR_DAM are needed by readRegisterRows(), which refuses a table without them, and are as wide
  // as the REG_NAME and CALL_NAME they are matched against. The caller's format applies to BIRTH
  // alone; BIRTH_DATE has the long one in each table.
  append(f, {memo("MEMO"), text("ACQ", 25), date("ACQ_DATE"), text("DISP", 25), date("DISP_DATE"),
             text("TATTOO", 20), date("BIRTH", birthFormat), text("IMAGE_NAME", 100), text("SBY_IMAGE", 100),
             text("WBY_IMAGE", 100),
             text("S_CALL", 50), text("PAR_SIRE", 65), text("S_REGNUM", 20), text("SO_NAME", 50),
             text("SO_EMAIL", 25), text("SO_PHONE", 13), text("SO_ADD", 30), text("SO_CITY", 20),
             text("SO_STATE", 20), text("SO_ZIP", 10), text("SO_COUNTRY", 20),
             text("W_CALL", 50), text("PAR_DAM", 65), text("W_REGNUM", 20), text("WO_NAME", 50),
             text("WO_EMAIL", 25), text("WO_PHONE", 13), text("WO_ADD", 30), text("WO_CITY", 30),
             text("WO_STATE", 30), text("WO_ZIP", 10), text("WO_COUNTRY", 20),
             text("ID", 20), text("REGIST", 10), text("HIP", 25), text("EYE", 25), text("TITLES", 50),
             text("SPATE_1", 25), text("SPARE_2", 25), text("SPARE_3", 25), text("SPARE_4", 25),
             text("SPARE_5", 50), text("SPARE_6", 10), text("SPARE_7", 25), date("SPARE_8"),
             text("SPARE_9", 25), text("SPARE_10", 15), memo("IMAGE_DATA"), text("PRINTREG", 70),
             date("BIRTH_DATE", kLongDate)});
  return f;
}

std::vector<FieldSpec> dogsFields() {
  std::vector<FieldSpec> f = {text("NAME", 65), text("CALL", 65), text("BREED", 20), text("NUMBER", 20),
                              text("ID", 20), text("IMAGE", 100), text("GOT_PHOTO", 1)};
  // Not addressGroup(): here the address field is ADD, and the zip and e-mail come last. Two
  // groups of eight with the seven fields above and the memo below make 24 fields.
  for (std::string p : {"O_", "PO_"})
    append(f, {text(p + "NAME", 50), text(p + "ADD", 30), text(p + "PHONE", 13), text(p + "CITY", 30),
               text(p + "STATE", 30), text(p + "COUNTRY", 20), text(p + "ZIP", 10), text(p + "EMAIL", 25)});
  f.push_back(memo("COMMENT"));
  return f;
}

std::vector<FieldSpec> matesFields() {
  // The five quantities of pups are made with count(), while RECNO and YEAR are plain small
  // integers.
  std::vector<FieldSpec> f = {smallint("RECNO"), smallint("YEAR"), date("DATE", kLongDate), text("DAM", 50),
                              text("DBREED", 30), text("DREG", 30), text("SIRE", 50), text("SBREED", 30),
                              text("SREG", 30), text("SIRE_OWNER", 65), date("MATED_1", kLongDate),
                              date("MATED_2", kLongDate), date("MATED_3", kLongDate), text("SUCCESSFUL", 3),
                              text("ART_INS", 3), date("EST_WELP", kLongDate), date("WDATE", kLongDate),
                              count("PUPS_WELP"), text("KENNELREG", 8), text("PUPBREED", 30),
                              count("FEMALE"), count("MALE"), text("LIT_NUMBER", 30),
                              text("AKCLIT_NO", 30), count("MSTILL"), count("FSTILL")};
  // Only these five share a width. The list below goes on at SPARE_7, so this layout has no
  // SPARE_6.
  for (int i = 1; i <= 5; ++i) f.push_back(text("SPARE_" + std::to_string(i), 20));
  append(f, {text("SPARE_7", 8), text("SPARE_8", 3), text("SPARE_9", 5), text("SPARE_10", 5), memo("COMMENT"),
             text("F_IMAGE", 100), text("M_IMAGE", 100), text("PAR_SIRE", 50), text("PAR_DAM", 50)});
  return f;
}

std::vector<FieldSpec> pupsFields() {
  // Having NAME but no CALL_NAME is how readRegisterRows() recognises this table. A CALL_NAME
  // added here would make it read that field as the pup's second name instead of NAME. There is no
  // BIRTH_DATE or BIRTH either, so pups read from this layout carry no birth date.
  std::vector<FieldSpec> f = {
      text("LIT_NUMBER", 30), text("SIRE", 65), text("DAM", 65), text("SEX", 6), text("BREED", 30),
      text("COLOR", 30), text("ID", 30), date("D_DATE"), date("S_DATE"), text("NAME", 65), text("REG_NAME", 65),
      date("APPL"), date("CTF"), date("BOS"), text("NUMBER", 30), text("C_NAME", 50), text("C_ADDRESS", 40),
      text("C_EMAIL", 35), text("C_PHONE", 13), text("C_CITY", 25), text("C_STATE", 10), text("C_COUNTRY", 10),
      text("C_ZIP", 10), text("STAT", 20), text("M_IMAGE", 100), text("F_IMAGE", 100), text("CHECK", 15),
      money("AMOUNT"), real("VALUE"), text("PLUS", 1), memo("COMMENTS"), text("PAR_SIRE", 50),
      text("PAR_DAM", 50), text("DCHECK", 15), money("DAMOUNT"), date("MED_DATE")};
  // Two loops keep the six text fields together ahead of the six numbers; a single loop would
  // interleave them as D_1, C_1, D_2.
  for (int i = 1; i <= 6; ++i) f.push_back(text("D_" + std::to_string(i), 25));
  for (int i = 1; i <= 6; ++i) f.push_back(real("C_" + std::to_string(i)));
  append(f, {money("C_TOTAL"), text("VET", 50), text("SPARE_1", 25), text("SPARE_2", 26), text("SPARE_3", 25),
             text("SPARE_4", 25), text("SPARE_5", 50), text("SPARE_6", 15), text("SPARE_7", 15),
             smallint("SPARE_8"), smallint("SPARE_9"), real("SPARE_10"), text("NONBREEDER", 1)});
  return f;
}

std::vector<FieldSpec> pedsFields() {
  std::vector<FieldSpec> f = {text("NAME", 65), memo("COMMENT"), smallint("RECNO")};
  // Adds one side's ancestors for each k from fromK to toK, doubling each time, under the names
  // slotField() makes. From 1 to 16 that is 1 + 2 + 4 + 8 + 16 = 31 fields, S1_1 to S16_16.
  auto generations = [&](char side, int fromK, int toK) {
    for (int k = fromK; k <= toK; k *= 2)
      for (int j = 1; j <= k; ++j) f.push_back(text(side + std::to_string(k) + "_" + std::to_string(j), 50));
  };
  // All sires up to k = 16 come before the first dam, so field order is not the tree's slot order:
  // slot 2 is D1_1, which stands after S16_16. Go from slot to field by name, not by position.
  generations('S', 1, 16);
  generations('D', 1, 16);
  // Equal bounds add a single generation of 32. With the 62 fields above, the four calls make 126,
  // which are the ancestors of six generations: 2 + 4 + 8 + 16 + 32 + 64.
  generations('S', 32, 32);
  generations('D', 32, 32);
  return f;
}

std::vector<FieldSpec> medFields() {
  std::vector<FieldSpec> f = {smallint("RECNO"), date("DATE", kLongDate), smallint("M_YEAR"), text("NAME", 50),
                              text("VET", 30), memo("MEMO"), text("DIAG", 250), money("FEE"), money("INS"),
                              money("SUB_BAL"), money("BAL")};
  // The number's place differs between the groups: RX_1 here, but RX1_P and RX1_D in the loops
  // below. Each group is added whole before the next, with TOTAL_Y between the second and third.
  for (int i = 1; i <= 5; ++i) f.push_back(text("RX_" + std::to_string(i), 15));
  for (int i = 1; i <= 5; ++i) f.push_back(money("RX" + std::to_string(i) + "_P"));
  f.push_back(money("TOTAL_Y"));
  for (int i = 1; i <= 5; ++i) f.push_back(text("RX" + std::to_string(i) + "_D", 40));
  append(f, {money("RX_TOT"), text("IMAGE_NAME", 100), real("SPARE_1"), real("SPARE_2"), text("SPARE_3", 25),
             text("SPARE_4", 25), text("SPARE_5", 15), text("SPARE_6", 15), text("SPARE_7", 15),
             text("SPARE_8", 25), real("SPARE_9"), text("SPARE_10", 50), money("XRAY_COST"), date("XRAY_DATE"),
             text("DI", 5)});
  return f;
}

std::vector<FieldSpec> costsFields() {
  // DATE here and VENDOR at the end are this table's two required fields.
  std::vector<FieldSpec> f = {required(date("DATE", kLongDate)), smallint("NDAY"), smallint("NMONTH"),
                              smallint("NYEAR"), money("D_TOT"), money("M_TOT"), money("Y_TOT"),
                              money("D_SUBTOT"), money("Y_SUBTOT"), money("M_SUBTOT")};
  // Both loops run to 40, so each of C1 to C40 has an L of the same number; with the ten fields
  // above and two below the layout has 92.
  for (int i = 1; i <= 40; ++i) f.push_back(money("C" + std::to_string(i)));
  for (int i = 1; i <= 40; ++i) f.push_back(text("L" + std::to_string(i), 25));
  append(f, {memo("MEMO"), required(text("VENDOR", 50))});
  return f;
}

std::vector<FieldSpec> tripFields() {
  // The fields numbered 1 are written out, since they don't follow the pattern of the later ones:
  // the country is plain COUNTRY, and the M_COST_ fields and M_TOTAL stand between it and
  // B_COST_1.
  std::vector<FieldSpec> f = {date("E_DATE"), text("EVENT", 35), text("M_NAME_1", 25), text("CITY_1", 25),
                              text("STATE_1", 25), text("COUNTRY", 25)};
  for (int i = 1; i <= 9; ++i) f.push_back(real("M_COST_" + std::to_string(i)));
  append(f, {real("M_TOTAL"), real("B_COST_1"), real("L_COST_1"), real("D_COST_1")});
  // Starts at 2 because number 1 is done above. Each round adds seven fields, for k = 2 from
  // M_NAME_2 to D_COST_2, which makes 56 in all.
  for (int k = 2; k <= 9; ++k) {
    const std::string n = std::to_string(k);
    append(f, {text("M_NAME_" + n, 25), text("CITY_" + n, 25), text("STATE_" + n, 25), text("COUNTRY_" + n, 25),
               real("B_COST_" + n), real("L_COST_" + n), real("D_COST_" + n)});
  }
  f.push_back(real("M_TOTAL_1"));
  for (int i = 1; i <= 9; ++i) f.push_back(real("F_TOTAL_" + std::to_string(i)));
  for (int i = 1; i <= 9; ++i) f.push_back(date("DATE_" + std::to_string(i)));
  for (int i = 1; i <= 3; ++i) f.push_back(date("GDATE_" + std::to_string(i)));
  f.push_back(memo("COMMENTS"));
  return f;
}

std::vector<TableSpec> buildTables() {
  std::vector<TableSpec> t;
  // Returns the entry just added so that the same statement can set its tags or flags. The
  // reference must not be kept past the next add(), which may move the whole list to new memory.
  // Unless changed that way, an entry has no tags, is not singleRecord and declares its fields.
  auto add = [&](std::string object, std::string file, std::vector<FieldSpec> fields) -> TableSpec& {
    t.push_back(TableSpec{std::move(object), std::move(file), std::move(fields), {}, {}, false, true});
    return t.back();
  };
  // REG_NAME is one character wide here and holds no dog's name: it is the preference that
  // nameModeOf() interprets, "y" choosing call names.
  add("Dogdef", "dogdef",
      {text("PHOTO", 1), text("EXAMPLE", 100), text("FLAT", 1), text("HINTS", 1), text("SOUND", 1),
       text("DEFSOUND", 100), text("SOUND_NAME", 100), text("START", 1), text("STATUSBAR", 1),
       text("MENU_IMAGE", 100), text("DEF_IMAGE", 100), count("GEST"), text("REG_NAME", 1),
       smallint("RECORDNO"), text("DESCMODIFY", 1), count("COI_GEN"),
       text("LETTER", 1)})
      .singleRecord = true;
  add("Dogsec", "sec", {text("SEC", 1), text("AUTH", 1), text("PW", 10), text("PWOR", 10), text("PWHASH", 100)})
      .singleRecord = true;
  add("Hdrs", "headers",
      {smallint("RECNO"), text("CNAME", 40), text("OWNER", 50), text("PHONE", 13), text("EMAIL", 35),
       text("ADDRESS", 70), text("CITY", 30), text("STATE", 30), text("ZIP", 10), text("COUNTRY", 30)})
      .singleRecord = true;
  add("Dogs", "dogs", dogsFields());
  // Dams and Sires differ in two ways only: the format of BIRTH, and the CALL_NAME tag that Sires
  // has besides REG_NAME.
  add("Dams", "dams", registerFields("ddd, mmmm dd, yyyy")).tags = {{"REG_NAME", "REG_NAME"}};
  add("Sires", "sires", registerFields(kLongDate)).tags = {{"REG_NAME", "REG_NAME"}, {"CALL_NAME", "CALL_NAME"}};
  // Females and Males take the same fields with no format for BIRTH, and are given no tags.
  add("Females", "females", registerFields({}));
  add("Males", "males", registerFields({}));
  add("Mates", "mates", matesFields());
  add("Pups", "pups", pupsFields());
  add("Wlists", "wlist",
      {date("DATE"), text("NAME", 25), text("PHONE", 13), text("ADDRESS", 30), text("CITY", 20), text("STATE", 20),
       text("ZIP", 10), text("COUNTRY", 20), text("SIRE", 50), text("DAM", 50), text("BREED", 15), text("SEX", 10),
       text("REG", 10), text("COLOR", 15), memo("MEMO"), smallint("SPARE_1"), smallint("SPARE_2"),
       real("SPARE_3"), text("SPARE_4", 25), text("SPARE_5", 25), text("SPARE_6", 50), text("SPARE_7", 15),
       text("SPARE_8", 15), text("SPARE_9", 100), text("SPARE_10", 70)});
  add("Peds", "peds", pedsFields());
  add("Meds", "med", medFields());
  add("Costs", "costs", costsFields());
  add("pens", "pens",
      {text("NAME", 30), text("PHONE", 25), text("CELL", 25), text("ID", 25), text("DOG_NAME", 30),
       text("SEX", 6), text("MICROCHIP", 30), text("BREED", 30), date("DATE_IN"), date("DATE_OUT"),
       money("RATE"), money("DEPOSIT"), date("DEP_DATE"), money("BAL_PAID"), date("BAL_DATE"), money("TOTAL"),
       memo("COMMENTS"), real("STAY"), money("COST"), money("BAL_DUE")});
  add("Conts", "cont",
      {text("NAME", 30), text("COMP_NAME", 40), text("PHONE_HOME", 10), text("PHONE_OFF", 10),
       text("ADDRESS", 30), text("CITY", 30), text("STATE", 30), text("ZIP", 10), text("COUNTRY", 20),
       text("EMAIL", 30), text("URL", 30), memo("MEMO")});
  add("dogshows", "dogshows",
      {smallint("RECNO"), date("DATE"), text("NAME", 50), text("WHERE", 50), text("ADD", 20), text("ZIP", 10),
       text("PHONE", 10), text("STATE", 20), text("COUNTRY", 20), memo("MEMO")});
  add("trips", "trip", tripFields());
  add("Breed", "breeds", {text("BREED_LIST", 25)});
  // Held by name because two members are set. Both must be set before the next add(), and
  // alwaysSelectedTag has to name a tag from the list given just before it.
  TableSpec& obtained = add("Obtained", "obtained", {text("ACQ_LIST", 25)});
  obtained.tags = {{"ACQ_LIST", "ACQ_LIST"}};
  obtained.alwaysSelectedTag = "ACQ_LIST";
  // The one entry that turns declaresFields off, though its field is still listed here.
  add("Disp", "disp", {text("STATUS", 20)}).declaresFields = false;
  add("Reg", "reg", {text("REGISTRIES", 10), text("SPARE", 20)});
  // One layout serves both tables but for the address field, which is ADD in "vets" and ADD1 in
  // "vend"; code that handles both has to choose the name by table.
  for (std::string object : {"Vets", "Vend"}) {
    const bool vets = object == "Vets";
    add(object, vets ? "vets" : "vend",
        {text("NAME", 50), smallint("RECNO"), text("PHONE", 13), real("MILES"), text(vets ? "ADD" : "ADD1", 45),
         text("CITY", 30), text("STATE", 30), text("ZIP", 10), memo("COMMENTS")});
  }
  // A dam's seasons (heats): the register's name of the dam, as wide as REG_NAME there.
  add("Seasons", "seasons", {required(text("DAM", 65)), date("START"), date("END"), memo("NOTES")}).tags = {
      {"DAM", "DAM"}};
  add("DBFs", "DBFnames", {text("FILENAME", 15)});
  add("DBTs", "DBTnames", {text("FILENAME", 15)});
  add("MDXs", "MDXnames", {text("FILENAME", 15)});
  // Three alike, numbered in both names: for i = 2 the object is "Temp2" and the file "temp2".
  for (int i = 1; i <= 3; ++i) add("Temp" + std::to_string(i), "temp" + std::to_string(i), {text("NAME", 65)});
  add("wt", "workingtable",
      {text("VENDOR", 50), date("DATE"), real("DAYTOTAL"), real("MONTHTOTAL"), real("YEARTOTAL")});
  return t;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because this form of std::equal reads as many characters from b
  // as a holds and would run past a shorter b. The casts are needed because toupper() is undefined
  // for negative values, which a plain char can hold for bytes above 127.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

// Worked out from the fields at each call, so it can't fall out of step with them: a register has
// MEMO and IMAGE_DATA and answers true, "breeds" has one text field and answers false.
bool TableSpec::hasMemo() const {
  return std::any_of(fields.begin(), fields.end(), [](const FieldSpec& f) { return f.type == FieldType::Memo; });
}

// The pointer leads into this spec's own list, so it lasts no longer than the spec and its fields
// stay unchanged. An unknown name gives null, which callers have to check.
const FieldSpec* TableSpec::field(std::string_view name) const {
  for (const FieldSpec& f : fields)
    if (equalsIgnoreCase(f.name, name)) return &f;
  return nullptr;
}

std::span<const TableSpec> allTables() {
  // Built on the first call, once even if several threads arrive together, and not changed
  // afterwards. The span, and the pointers findTable() returns, therefore stay good until the
  // program's statics are destroyed at exit.
  static const std::vector<TableSpec> tables = buildTables();
  return tables;
}

// Either name will do: "Dogsec" and "SEC" both find the same entry. The first match in list order
// wins, so a new table's names must not repeat an object or file name already in the list. Null
// means there is no such table.
const TableSpec* findTable(std::string_view name) {
  for (const TableSpec& t : allTables())
    if (equalsIgnoreCase(t.object, name) || equalsIgnoreCase(t.file, name)) return &t;
  return nullptr;
}

}  // namespace tobrin
