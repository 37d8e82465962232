/*
 * Gives each screen test a private copy of a ready-made database and answers the dialogs that
 * would otherwise wait for a user. The constructor copies the template, opens the data module and
 * routes message, input and save boxes into the log, which also supplies their answers. The
 * interceptors hold a pointer to the current database object, so only one should exist at a time.
 */
#include "screen_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include "data/new_database.h"
#include "data/table.h"
#include "screens/machine/delete_animation.h"

namespace tobrin::testing {
namespace {

const char* kindName(BoxKind kind) {
  switch (kind) {
    case BoxKind::Message: return "Message";
    case BoxKind::Information: return "Information";
    case BoxKind::Warning: return "Warning";
    case BoxKind::Confirm: return "Confirm";
    case BoxKind::Error: return "Error";
  }
  return "?";
}

// qFatal ends the whole program, so a broken setup is not reported as a failure of the screen
// under test.
void require(const Status& status) {
  if (!status.ok()) qFatal("test database: %s", status.message().c_str());
}

// A new database takes a while to create, so it is created once per test program and each
// test gets a copy. The starting content names files in the template's folder; every test
// overwrites those preferences.
const QTemporaryDir& templateDatabase() {
  // The folder must be initialised before the flag, whose initialiser fills it. Both run once, at
  // the first call.
  static QTemporaryDir folder;
  static const bool created = [] {
    require(createMissingTables(folder.path().toStdString(), {}).status());
    return true;
  }();
  (void)created;
  return folder;
}

// Copies plain files only. QFile::copy does not overwrite, so a name already present in the target
// ends the program.
void copyFolder(const QString& from, const QString& to) {
  for (const QString& name : QDir(from).entryList(QDir::Files))
    if (!QFile::copy(from + "/" + name, to + "/" + name)) qFatal("cannot copy %s", qPrintable(name));
}

}  // namespace

QStringList EventLog::boxes() const {
  QStringList result;
  for (const QString& event : events)
    if (!event.startsWith("sound ")) result << event;
  return result;
}

TestDatabase::TestDatabase() {
  placeholder_ = writePicture("placeholder.png", "PNG", Qt::gray);
  copyFolder(templateDatabase().path(), dir_.path());
  data_ = std::make_unique<DataModule1>(dir_.path().toStdString());
  require(data_->create());
  setBoxInterceptor([this](BoxKind kind, const QString& text) {
    log_.events << QString(kindName(kind)) + " " + text;
    // Only warnings and confirmations can be refused: with answerYes false a Confirm returns
    // false, while a Message still returns true.
    return (kind != BoxKind::Warning && kind != BoxKind::Confirm) || log_.answerYes;
  });
  setInputInterceptor([this](const QString& prompt, const QString&) -> std::optional<QString> {
    log_.events << "Input " + prompt;
    // The prompt is logged before this, so cancelled boxes appear too. Each answer is used once,
    // unlike savePath, which serves every save dialog.
    if (log_.inputAnswers.isEmpty()) return std::nullopt;
    return log_.inputAnswers.takeFirst();
  });
  setSavePathInterceptor([this](const QString& proposed) -> std::optional<QString> {
    log_.events << "Save as " + proposed;
    if (log_.savePath.isEmpty()) return std::nullopt;
    return log_.savePath;
  });
  Tdeletearecord_form::setInstant(true);
}

TestDatabase::~TestDatabase() {
  // The interceptors capture this, so they are removed before the members they use are destroyed.
  setBoxInterceptor({});
  setInputInterceptor({});
  setSavePathInterceptor({});
}

QString TestDatabase::writePicture(const QString& fileName, const char* format, Qt::GlobalColor colour) {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(colour);
  const QString file = path(fileName);
  if (!image.save(file, format)) qFatal("cannot write %s", qPrintable(file));
  return file;
}

// Opens and closes the table itself. Fields are set in the map's sorted order, not the order
// written in the test.
void TestDatabase::append(Table& table, const std::vector<std::map<std::string, std::string>>& rows) {
  require(table.open());
  for (const auto& row : rows) {
    require(table.append());
    for (const auto& [field, value] : row) require(table.setText(field, value));
    require(table.post());
  }
  table.close();
}

void TestDatabase::addDogs(const QStringList& names) {
  std::vector<std::map<std::string, std::string>> rows;
  for (const QString& name : names)
    rows.push_back({{"NAME", name.toStdString()}, {"COMMENT", ("About " + name).toStdString()}});
  append(data_->Dogs, rows);
}

void TestDatabase::setFields(Table& table, const std::map<std::string, std::string>& values) {
  require(table.open());
  // Edits the first record, so one must already exist; fields not named keep their values.
  table.first();
  require(table.edit());
  for (const auto& [field, value] : values) require(table.setText(field, value));
  require(table.post());
  table.close();
}

}  // namespace tobrin::testing
