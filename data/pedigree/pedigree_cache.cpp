#include "data/pedigree/pedigree_cache.h"

#include <filesystem>

#include "data/data_module.h"
#include "data/file_io.h"
#include "data/open_for.h"

namespace tobrin {

Status PedigreeCache::refresh(DataModule1& data) {
  OpenFor dogdef(data.Dogdef);
  if (Status s = dogdef.open(); !s.ok()) return s;
  const NameMode mode = nameModeOf(data.Dogdef.text("REG_NAME"));
  bool changed = mode_ != mode;
  const std::array<std::pair<Table*, std::vector<RegisterRow>*>, 3> tables{
      std::pair{&data.Dams, &registers_.dams}, {&data.Sires, &registers_.sires}, {&data.Pups, &registers_.pups}};
  const auto stampOf = [](const std::string& path) {
    std::error_code error;
    return Stamp{fileio::modifiedNanoseconds(path).value_or(0), std::filesystem::file_size(path, error)};
  };
  for (size_t i = 0; i < tables.size(); ++i) {
    auto& [table, rows] = tables[i];
    // A register unchanged since it was read is not opened again (an open scans it whole).
    const std::string onDisk = table->isOpen() ? table->path()
                                               : fileio::findInFolder(fileio::folderOf(table->path()),
                                                                      table->spec()->file + ".DBF");
    if (stamps_[i] == stampOf(onDisk)) continue;
    OpenFor using_(*table);
    if (Status s = using_.open(); !s.ok()) return s;
    const Stamp stamp = stampOf(table->path());
    stamps_[i].reset();
    // The name maps point into the rows about to be replaced: rebuilt below, or on the next
    // refresh should a later register fail to open.
    maps_.reset();
    auto read = readRegisterRows(*table);
    if (!read.ok()) return read.status();
    *rows = std::move(read.value());
    stamps_[i] = stamp;
    changed = true;
  }
  if (changed || !maps_) {
    maps_ = std::make_unique<NameMaps>(registers_, mode);
    mode_ = mode;
  }
  return Status::Ok();
}

Result<Inbreeding> PedigreeCache::trialMating(DataModule1& data, std::string_view sire, std::string_view dam,
                                              int generations) {
  if (Status s = refresh(data); !s.ok()) return s;
  return trialMatingCoi(*maps_, sire, dam, generations);
}

}  // namespace tobrin
