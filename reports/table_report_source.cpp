/*
 * Presents a table's records in print order in one of two ways. In the table's own order moveTo
 * steps through the table; otherwise begin has readOrder list the record numbers and moveTo jumps
 * to them. begin must therefore run before count and moveTo, and end puts back the tag and record
 * that begin saved. Both ways move the table's one position, and the reads take their values from
 * there.
 */
#include "reports/table_report_source.h"

#include <algorithm>
#include <cstdlib>

#include "data/table.h"

namespace tobrin {

void TableReportSource::readOrder() {
  recNos_.clear();
  // A single record wins over a tag, and a tag wins over a sort field.
  if (order_.onlyRecNo != 0) {
    recNos_.push_back(order_.onlyRecNo);
    return;
  }
  if (!order_.tag.empty()) {
    if (table_.recordCount() == 0) return;
    // next() from the last record stays there and sets eof().
    for (table_.first();; table_.next()) {
      if (table_.eof()) break;
      recNos_.push_back(table_.recNo());
    }
    return;
  }
  const int field = table_.fieldIndex(order_.sortField);
  std::vector<std::pair<std::string, int64_t>> keyed;
  std::string text;
  (void)table_.forEachRecord([&](int64_t recNo, std::string_view record) {
    text.clear();
    // A field the table lacks leaves every key empty, and the stable sort then keeps file order.
    if (field >= 0) (void)table_.appendText(field, recNo, record, text);
    keyed.emplace_back(text, recNo);
    return Status::Ok();
  });
  // Dates are kept as YYYY-MM-DD, so text order is date order; numbers sort by value.
  const bool numeric = field >= 0 && std::string("NF").find(table_.fields()[size_t(field)].type) != std::string::npos;
  // As text "10" would come before "9", hence the comparison by value for numeric fields, where an
  // empty key counts as 0.
  std::stable_sort(keyed.begin(), keyed.end(), [numeric](const auto& a, const auto& b) {
    if (numeric) return std::strtod(a.first.c_str(), nullptr) < std::strtod(b.first.c_str(), nullptr);
    return a.first < b.first;
  });
  for (const auto& entry : keyed) recNos_.push_back(entry.second);
}

int TableReportSource::count() { return ownOrder() ? int(table_.recordCount()) : int(recNos_.size()); }

void TableReportSource::moveTo(int index) {
  if (!ownOrder()) {
    if (index >= 0 && size_t(index) < recNos_.size()) table_.moveToRecNo(recNos_[size_t(index)]);
    index_ = index;
    return;
  }
  // Reports read forward one record at a time; anything else starts over from the first.
  if (index == index_ + 1 && index_ >= 0) {
    // Going from 4 to 5 takes one next(); going from 4 to 2 takes first() and two next(). After
    // begin the index is -1, so moving to 0 uses first() and does not skip a record.
    table_.next();
  } else if (index != index_) {
    table_.first();
    for (int i = 0; i < index; ++i) table_.next();
  }
  index_ = index;
}

QString TableReportSource::text(const QString& field) {
  return QString::fromStdString(table_.text(field.toStdString()));
}

std::optional<QDate> TableReportSource::date(const QString& field) {
  const std::optional<Date> value = table_.date(field.toStdString());
  if (!value) return std::nullopt;
  return QDate(int(value->year()), unsigned(value->month()), unsigned(value->day()));
}

std::optional<double> TableReportSource::number(const QString& field) {
  return table_.number(field.toStdString());
}

FieldFormat TableReportSource::format(const QString& field) {
  const std::string name = field.toStdString();
  if (const TableSpec* spec = table_.spec()) {
    if (const FieldSpec* declared = spec->field(name)) {
      // A declared type settles the format; the table's own field type is looked at only for
      // undeclared fields.
      switch (declared->type) {
        case FieldType::Date:
          return {FieldKind::Date, QString::fromStdString(declared->displayFormat)};
        case FieldType::Currency:
          return {FieldKind::Currency, {}};
        default:
          return {};
      }
    }
  }
  const int index = table_.fieldIndex(name);
  if (index >= 0 && table_.fields()[size_t(index)].type == 'D') return {FieldKind::Date, {}};
  return {};
}

void TableReportSource::begin() {
  // Record and tag are saved before selectTag changes the order.
  savedRecNo_ = table_.recNo();
  savedTag_ = table_.selectedTag();
  index_ = -1;
  if (!order_.tag.empty() && order_.onlyRecNo == 0) (void)table_.selectTag(order_.tag);
  if (!ownOrder()) readOrder();
}

void TableReportSource::end() {
  if (table_.selectedTag() != savedTag_) (void)table_.selectTag(savedTag_);
  // Comes after the tag, so the table ends on this record whatever selecting a tag does to its
  // position.
  if (savedRecNo_ > 0) table_.moveToRecNo(savedRecNo_);
  index_ = -1;
}

int TableReportSource::indexOf(int64_t recNo) {
  if (recNo <= 0) return -1;
  if (ownOrder()) {
    const int64_t saved = table_.recNo();
    if (!table_.moveToRecNo(recNo)) return -1;
    const int64_t position = table_.position();
    table_.moveToRecNo(saved);
    return int(position);
  }
  // Borrows begin and end to build the list, which overwrites the saved record and tag and resets
  // the index; during a job that would lose its place.
  begin();
  const auto found = std::find(recNos_.begin(), recNos_.end(), recNo);
  const int index = found == recNos_.end() ? -1 : int(found - recNos_.begin());
  end();
  return index;
}

}  // namespace tobrin
