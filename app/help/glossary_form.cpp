/*
 * Fills a list with the terms from glossaryTerms() and shows the meaning of the current one beside
 * it. The row number is the only link between the two: the list is filled in the order of the
 * terms, and termlistClick() uses the row as an index into the same collection.
 */
#include "app/help/glossary_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/help/help_texts.h"
#include "ui/named.h"

namespace tobrin {

Tglossary_form::Tglossary_form(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("glossary_form"));
  setWindowTitle(QStringLiteral("GLOSSARY"));

  auto* heading = named(new QLabel(QStringLiteral("GLOSSARY"), this), "headinglabel", QStringLiteral("GLOSSARY"));
  QFont big = heading->font();
  big.setBold(true);
  big.setPointSize(big.pointSize() + 6);
  heading->setFont(big);
  heading->setAlignment(Qt::AlignCenter);

  termlist = named(new QListWidget(this), "termlist", QStringLiteral("Terms"));
  // The rows must stay in this order. Sorting or filtering the list widget would pair terms with
  // the wrong definitions.
  for (const auto& [term, meaning] : glossaryTerms()) termlist->addItem(term);
  termlist->setFixedWidth(200);
  // currentRowChanged also fires when the arrow keys move the selection, so the definition follows
  // the keyboard as well as the mouse.
  connect(termlist, &QListWidget::currentRowChanged, this, &Tglossary_form::termlistClick);

  definition = named(new QLabel(this), "definition", QStringLiteral("Definition"));
  definition->setWordWrap(true);
  // Plain text shows characters such as < as they are and does not read them as markup.
  definition->setTextFormat(Qt::PlainText);
  definition->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  definition->setMargin(10);
  definition->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  definition->setStyleSheet(QStringLiteral("background: yellow; color: black; font-family: Arial; font-weight: bold;"));
  definition->setMinimumWidth(300);

  auto* donebtn = named(new QPushButton(QStringLiteral("Done"), this), "donebtn", QStringLiteral("Done"));
  connect(donebtn, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QGridLayout(this);
  layout->addWidget(heading, 0, 0, 1, 2);
  layout->addWidget(termlist, 1, 0);
  layout->addWidget(definition, 1, 1);
  layout->addWidget(donebtn, 2, 1, Qt::AlignRight);
  setFixedSize(560, 400);
}

void Tglossary_form::termlistClick(int row) {
  const auto& terms = glossaryTerms();
  // Qt reports row -1 when the list has no current item; the last definition then stays on show.
  if (row < 0 || row >= static_cast<int>(terms.size())) return;
  definition->setText(terms[row].second);
  // Kept equal to the visible text, so that assistive tools get the new definition too.
  definition->setAccessibleDescription(terms[row].second);
}

}  // namespace tobrin
