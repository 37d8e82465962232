/*
 * Builds one Table for each spec that allTables() returns, all on the same folder, and then binds
 * each public reference to its Table through a lookup by name. The lookup goes from name to spec
 * and from spec to Table. Building the tables opens none here; create() opens Dogsec as a separate
 * step that reports a Status.
 */
#include "data/data_module.h"

#include <stdexcept>

#include "data/schema.h"

namespace tobrin {

namespace {
std::vector<std::unique_ptr<Table>> tablesFor(const std::string& folder) {
  std::vector<std::unique_ptr<Table>> tables;
  for (const TableSpec& spec : allTables()) tables.push_back(std::make_unique<Table>(spec, folder));
  return tables;
}
}  // namespace

// The initialisers run in the order the header declares the members: folder_ first, then tables_,
// then the references, whose get() calls search tables_. Moving a reference above tables_ would
// search a vector not yet built.
DataModule1::DataModule1(std::string folder)
    : folder_(std::move(folder)),
      tables_(tablesFor(folder_)),
      Dogdef(get("Dogdef")),
      Dogsec(get("Dogsec")),
      Hdrs(get("Hdrs")),
      Dogs(get("Dogs")),
      Dams(get("Dams")),
      Sires(get("Sires")),
      Females(get("Females")),
      Males(get("Males")),
      Mates(get("Mates")),
      Pups(get("Pups")),
      Wlists(get("Wlists")),
      Peds(get("Peds")),
      Meds(get("Meds")),
      Costs(get("Costs")),
      pens(get("pens")),
      Conts(get("Conts")),
      dogshows(get("dogshows")),
      trips(get("trips")),
      Breed(get("Breed")),
      Obtained(get("Obtained")),
      Disp(get("Disp")),
      Reg(get("Reg")),
      Vets(get("Vets")),
      Vend(get("Vend")),
      Seasons(get("Seasons")),
      DBFs(get("DBFs")),
      DBTs(get("DBTs")),
      MDXs(get("MDXs")),
      Temp1(get("Temp1")),
      Temp2(get("Temp2")),
      Temp3(get("Temp3")) {}

DataModule1::~DataModule1() = default;

Status DataModule1::create() { return Dogsec.open(); }

Table* DataModule1::table(std::string_view name) {
  const TableSpec* spec = findTable(name);
  if (!spec) return nullptr;
  // Specs are matched by address, not by content, so findTable must return a pointer to the same
  // spec object the Table reports.
  for (auto& t : tables_)
    if (t->spec() == spec) return t.get();
  return nullptr;
}

Table& DataModule1::get(std::string_view object) {
  Table* t = table(object);
  // The names above are the schema's own; a mismatch is a programming error caught by
  // every test that builds a data module.
  if (!t) throw std::logic_error("no table named " + std::string(object));
  return *t;
}

}  // namespace tobrin
