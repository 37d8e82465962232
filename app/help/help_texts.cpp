/*
 * Parses the JSON resource built into the program into one HelpBook when a lookup first needs it,
 * then answers from that object for the rest of the run. The public functions all reach it through
 * book(), so they can be called in any order. The references handed out point into static storage.
 */
#include "app/help/help_texts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>

namespace tobrin {
namespace {

struct HelpBook {
  std::map<QString, HelpText> screens;
  std::vector<std::pair<QString, QString>> glossary;
};

// The file is part of the program, so a fault in it is a fault of the build: the tests read
// every entry, and a broken file stops the program with the reason.
HelpBook readBook() {
  QFile file(QStringLiteral(":/help/help_texts.json"));
  if (!file.open(QIODevice::ReadOnly)) qFatal("the help texts are missing from the program");
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
  if (document.isNull()) qFatal("the help texts cannot be read: %s", qPrintable(error.errorString()));
  HelpBook book;
  const QJsonObject screens = document.object().value(QStringLiteral("help")).toObject();
  for (auto it = screens.begin(); it != screens.end(); ++it) {
    const QJsonObject entry = it.value().toObject();
    // The subscript creates the entry. Missing or mistyped JSON values turn into empty strings or
    // an empty list here, not into an error.
    HelpText& text = book.screens[it.key()];
    text.heading = entry.value(QStringLiteral("heading")).toString();
    text.text = entry.value(QStringLiteral("text")).toString();
    for (const QJsonValue label : entry.value(QStringLiteral("labels")).toArray()) text.labels << label.toString();
  }
  for (const QJsonValue term : document.object().value(QStringLiteral("glossary")).toArray()) {
    const QJsonArray pair = term.toArray();
    book.glossary.emplace_back(pair.at(0).toString(), pair.at(1).toString());
  }
  return book;
}

const HelpBook& book() {
  // A function-local static is initialised once, even with several threads calling.
  static const HelpBook loaded = readBook();
  return loaded;
}

}  // namespace

const HelpText& helpText(const QString& formName) {
  // A static empty text lets an unknown name return a reference that outlives the call.
  static const HelpText none;
  const auto found = book().screens.find(formName);
  return found == book().screens.end() ? none : found->second;
}

QStringList helpFormNames() {
  QStringList names;
  for (const auto& [name, text] : book().screens) names << name;
  return names;
}

const std::vector<std::pair<QString, QString>>& glossaryTerms() { return book().glossary; }

}  // namespace tobrin
