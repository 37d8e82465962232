#pragma once
// DataModule1: the one data module. It owns one Table for every table of the kennel
// database, under the names the screens use (Dogs, Dams, pens, ...). The lock table
// "sec" (Dogsec) is opened when the module is created and stays open for the run; every
// other table is opened by the screens that need it. Opens and closes are counted, so a
// child screen closing a shared table does not close it under its parent.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/status.h"
#include "data/table.h"

namespace tobrin {

class DataModule1 {
 public:
  explicit DataModule1(std::string folder);
  ~DataModule1();

  // Opens "sec". Call once after construction.
  Status create();
  const std::string& folder() const { return folder_; }

  // By object name ("Dogs") or file name ("dogs"), case-insensitive; nullptr if none.
  Table* table(std::string_view name);
  const std::vector<std::unique_ptr<Table>>& tables() const { return tables_; }

 private:
  std::string folder_;
  std::vector<std::unique_ptr<Table>> tables_;
  Table& get(std::string_view object);

 public:
  Table& Dogdef;
  Table& Dogsec;
  Table& Hdrs;
  Table& Dogs;
  Table& Dams;
  Table& Sires;
  Table& Females;
  Table& Males;
  Table& Mates;
  Table& Pups;
  Table& Wlists;
  Table& Peds;
  Table& Meds;
  Table& Costs;
  Table& pens;
  Table& Conts;
  Table& dogshows;
  Table& trips;
  Table& Breed;
  Table& Obtained;
  Table& Disp;
  Table& Reg;
  Table& Vets;
  Table& Vend;
  Table& Seasons;
  Table& DBFs;
  Table& DBTs;
  Table& MDXs;
  Table& Temp1;
  Table& Temp2;
  Table& Temp3;
};

}  // namespace tobrin
