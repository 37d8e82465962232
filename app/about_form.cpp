/*
 * Builds a small dialog from plain Qt widgets and hands its link to the user's browser. The
 * constructor does the setup and connects the signals; after that the dialog only reacts to
 * clicks. webPage() is the one source of the address, both for the text shown and for the page
 * that weblinkClick() opens, so the two cannot differ.
 */
#include "app/about_form.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/named.h"
#include "app/program_pictures.h"

namespace tobrin {

QUrl Tabout_form::webPage() { return QUrl(QStringLiteral("https://tobrin.example.org/")); }

Tabout_form::Tabout_form(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint) {
  setObjectName(QStringLiteral("about_form"));
  setWindowTitle(QStringLiteral("About"));

  auto* icon = named(new QLabel(this), "ProgramIcon", QStringLiteral("Program icon"));
  icon->setPixmap(programPicture(QStringLiteral(":/pictures/tobrin.png")));
  auto* product = named(new QLabel(QStringLiteral("Tobrin"), this), "ProductName", QStringLiteral("Product name"));
  QFont big = product->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  product->setFont(big);
  auto* version = named(new QLabel(QStringLiteral("Alpha Version  4.1"), this), "Version", QStringLiteral("Version"));
  auto* link = named(new QLabel(this), "weblink", QStringLiteral("Tobrin web page"));
  // One arg() call fills both %1 marks, so the address serves as link target and as visible text.
  link->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(webPage().toString()));
  // The label is not told to open links itself, so a click or key press emits linkActivated and
  // reaches weblinkClick().
  link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(link, &QLabel::linkActivated, this, &Tabout_form::weblinkClick);
  auto* cancel = named(new QPushButton(QStringLiteral("Cancel"), this), "cancelbtn", QStringLiteral("Cancel"));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* text = new QVBoxLayout;
  text->addWidget(product);
  text->addWidget(version);
  text->addWidget(link);
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addSpacing(12);
  top->addLayout(text);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addSpacing(12);
  layout->addWidget(cancel, 0, Qt::AlignHCenter);
  // The window takes the size its contents ask for, and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Tabout_form::weblinkClick() {
  QDesktopServices::openUrl(webPage());
}

}  // namespace tobrin
