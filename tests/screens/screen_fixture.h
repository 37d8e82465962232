#pragma once
// What the screen tests share: a fresh kennel database in a temporary folder, a shell that
// records what the screens ask of it, and a recorder that answers the message boxes.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "data/data_module.h"
#include "ui/message_box.h"
#include "screens/shell.h"

namespace tobrin::testing {

// Every sound played and every box shown, in order: "sound <path>", "Message <text>",
// "Information <text>", "Warning <text>", "Confirm <text>", "Error <text>", "Input <prompt>"
// and "Save as <proposed path>". answerYes answers the warnings (Yes or No) and the
// confirmations (OK or Cancel); inputAnswers answer the input boxes in turn (Cancel once
// they run out); savePath answers the save dialog (Cancel when empty).
struct EventLog {
  QStringList events;
  bool answerYes = true;
  QStringList inputAnswers;
  QString savePath;
  QStringList boxes() const;  // the box entries only
};

class FakeShell : public Shell {
 public:
  FakeShell(DataModule1& data, EventLog& log) : data_(data), log_(log) {}
  DataModule1& data() override { return data_; }
  void playSound(const QString& wavePath) override { log_.events << "sound " + wavePath; }
  void showImageSelector(QWidget*) override {
    calls << "imageselector";
    if (imageSelectorUse) imageSelectorUse();
  }
  void showAbout(QWidget*) override { calls << "about"; }
  // Every screen exists but those named in missing; opening one records "mail" for the
  // feedback mail window, "open <form>" for a screen in opens and "help <form>" otherwise.
  std::function<void()> opener(const QString& formName) override {
    if (missing.contains(formName)) return {};
    return [this, formName] {
      if (formName == "frmMain")
        calls << "mail";
      else
        calls << (opens.contains(formName) ? "open " : "help ") + formName;
    };
  }

  QStringList calls;
  QStringList missing;
  QStringList opens;
  std::function<void()> imageSelectorUse;  // what the selector's "Use" does, if pressed

 private:
  DataModule1& data_;
  EventLog& log_;
};

// A new database with the starting content, the data module over it (with "sec" open),
// the boxes routed into log and the delete animation made instant.
class TestDatabase {
 public:
  TestDatabase();
  ~TestDatabase();

  DataModule1& data() { return *data_; }
  EventLog& log() { return log_; }
  QString folder() const { return dir_.path(); }
  QString placeholder() const { return placeholder_; }
  QString path(const QString& fileName) const { return dir_.filePath(fileName); }

  // Picture files of each format the screens show.
  QString writePicture(const QString& fileName, const char* format, Qt::GlobalColor colour);

  // Appends one record per row to a closed table: field name -> text.
  void append(Table& table, const std::vector<std::map<std::string, std::string>>& rows);
  void addDogs(const QStringList& names);
  // Writes fields of the one record of "dogdef" or "sec".
  void setFields(Table& table, const std::map<std::string, std::string>& values);

 private:
  QTemporaryDir dir_;
  QString placeholder_;
  std::unique_ptr<DataModule1> data_;
  EventLog log_;
};

}  // namespace tobrin::testing
