#pragma once
// A report source held in memory: records as field -> text maps, with field formats given
// per field. It remembers every move, so tests can see which records a job read.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>

#include "reports/report_source.h"

namespace tobrin::test {

class FakeSource : public ReportSource {
 public:
  using Record = QMap<QString, QString>;

  explicit FakeSource(QList<Record> records = {}) : records_(std::move(records)) {}

  int count() override { return int(records_.size()); }
  void moveTo(int index) override {
    current_ = index;
    moves << index;
  }
  QString text(const QString& field) override {
    return current_ >= 0 && current_ < records_.size() ? records_[current_].value(field) : QString();
  }
  FieldFormat format(const QString& field) override { return formats.value(field); }
  void begin() override { ++begun; }
  void end() override { ++ended; }

  QMap<QString, FieldFormat> formats;
  QList<int> moves;
  int begun = 0;
  int ended = 0;

 private:
  QList<Record> records_;
  int current_ = -1;
};

// A small solid picture written as PNG into dir.
inline QString writePicture(const QDir& dir, const QString& name, QColor color) {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(color);
  const QString path = dir.filePath(name);
  image.save(path, "PNG");
  return path;
}

}  // namespace tobrin::test
