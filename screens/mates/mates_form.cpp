/*
 * Ranks the dogs of one register as mates for a chosen animal and lets a caller take one by name.
 * rank fills ranking_, and the content callbacks read it; the cell callback has a row's common
 * ancestors added to ranking_ the first time one of them is asked for. With a picker set, the
 * button or a double-click hands the selected name to it, and the window closes when it answers
 * true. The kinship window is made on first use and works from the same pedigree cache.
 */
#include "screens/mates/mates_form.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "data/pedigree/pedigree_cache.h"
#include "screens/machine/shell.h"
#include "screens/mates/kinship_form.h"
#include "ui/message_box.h"
#include "ui/named.h"

namespace tobrin {
namespace {

// The order matters: the columns from kCommon on need a described mate. The cell callback tests
// for them with column >= kCommon, and rank passes kCommon as the number of columns to fit.
enum Column { kName, kCoefficient, kCommon, kLargest };

QString text(const std::string& s) { return QString::fromStdString(s); }

QString tr(const char* source) { return QCoreApplication::translate("Tmates_form", source); }

// The text of a cell as shown and printed; the common ancestors' cells stay empty until
// the mate is described.
QString cell(const RankedMate& mate, int column) {
  switch (column) {
    case kName:
      return text(mate.name);
    case kCoefficient:
      // A mate with a problem keeps its row and shows the problem's text where the percentage
      // would stand.
      return mate.problem.empty() ? text(percentText(mate.coefficient)) : text(mate.problem);
    case kCommon:
      return mate.problem.empty() && mate.described ? QString::number(mate.litter.common.size()) : QString();
    case kLargest:
      // A blank cell means a problem or a mate not yet described, while "none" means described and
      // without common ancestors. The test for an empty list also has to come before front() is
      // used.
      if (!mate.problem.empty() || !mate.described) return {};
      if (mate.litter.common.empty()) return tr("none");
      // The first entry is shown as the largest share, so this column relies on litter.common
      // being ordered largest first.
      return tr("%1: %2").arg(text(mate.litter.common.front().name), text(shareText(mate.litter, mate.litter.common.front())));
    default:
      return {};
  }
}

}  // namespace

Tmates_form::Tmates_form(Shell& shell, QWidget* parent)
    : ComputedListWindow(shell, QStringLiteral("mates_form"), QStringLiteral("helpmates_form"), parent),
      pedigrees_(std::make_unique<PedigreeCache>()) {
  setContent({.rows = [this] { return static_cast<int>(ranking_.mates.size()); },
              .captions = [this] { return captions(); },
              .cell =
                  [this](int row, int column) {
                    // A reference is needed here: describeMates works on ranking_, so a copy taken
                    // before it would still be undescribed when cell reads it.
                    RankedMate& mate = ranking_.mates[static_cast<size_t>(row)];
                    // A row's common ancestors are worked out when it is first shown.
                    if (column >= kCommon && !mate.described)
                      describeMates(pedigrees_->lookup(), ranking_, static_cast<size_t>(row), 1);
                    return cell(mate, column);
                  },
              .rightAligned = {kCoefficient, kCommon}});
  use_ = addButton("usebtn", QString());
  use_->hide();
  use_->setEnabled(false);
  connect(use_, &QPushButton::clicked, this, &Tmates_form::pickSelected);
  connect(list(), &QTableView::doubleClicked, this, [this] {
    if (pick_) pickSelected();
  });
  connect(list()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { use_->setEnabled(list()->selectionModel()->hasSelection()); });
  QPushButton* diversity = addButton("kinshipbtn", tr("Kennel diversity..."));
  connect(diversity, &QPushButton::clicked, this, &Tmates_form::showKinship);
}

// Defined here, where PedigreeCache is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
Tmates_form::~Tmates_form() = default;

// The first caption names the side last ranked, so it can differ from one ranking to the next; the
// content asks for it through a callback for that reason.
QStringList Tmates_form::captions() const {
  return {ranking_.side == Register::Sires ? tr("Sire") : tr("Dam"), tr("Litter's COI"), tr("Common ancestors"),
          tr("Largest share")};
}

void Tmates_form::setPicker(std::function<bool(const QString&)> pick) {
  // An empty function takes the picker away: the button is hidden and a double-click does nothing.
  pick_ = std::move(pick);
  use_->setVisible(static_cast<bool>(pick_));
}

void Tmates_form::rank(Register side, const QString& chosen) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const Status read = pedigrees_->refresh(shell().data());
  if (read.ok()) {
    ranking_ = rankMates(pedigrees_->registers(), pedigrees_->lookup(), side, chosen.toStdString(), coiGenerations());
  } else {
    ranking_ = MateRanking();
    // The name and side are put back into the empty ranking because captions and printedList read
    // them from there, not from the arguments.
    ranking_.chosen = chosen.toStdString();
    ranking_.side = side;
  }
  // This passes 2: the name and the coefficient are fitted, while the two ancestor columns, whose
  // cells call describeMates, are left alone.
  showContent(kCommon);
  QApplication::restoreOverrideCursor();
  const bool sires = side == Register::Sires;
  setWindowTitle(sires ? tr("Best-matched sires") : tr("Best-matched dams"));
  use_->setText(sires ? tr("Use this sire") : tr("Use this dam"));
  use_->setAccessibleName(use_->text());
  // Disabled by hand for the new rows; the selectionChanged handler enables it again once one of
  // them is selected.
  use_->setEnabled(false);
  const QString what = sires ? tr("The sires of the sire register for %1, ranked by the coefficient of inbreeding "
                                  "their litter with her would have over %2 generations, lowest first.")
                             : tr("The dams of the dam register for %1, ranked by the coefficient of inbreeding "
                                  "their litter with him would have over %2 generations, lowest first.");
  setValueText(heading(), what.arg(chosen).arg(ranking_.generations));
  if (!read.ok()) showFailure(this, read);
}

void Tmates_form::pickSelected() {
  const QModelIndexList rows = list()->selectionModel()->selectedRows();
  if (!pick_ || rows.isEmpty()) return;
  const RankedMate& mate = ranking_.mates[static_cast<size_t>(rows.front().row())];
  // When the picker answers false the window stays open, so another mate can be chosen.
  if (pick_(text(mate.name))) accept();
}

void Tmates_form::showKinship() {
  // Built once and then kept. It shares this window's cache, and listKennel refreshes that and
  // counts afresh at each opening.
  if (!kinship_) kinship_ = new Tkinship_form(shell(), *pedigrees_, this);
  kinship_->listKennel();
  kinship_->exec();
}

ListColumnsSpec Tmates_form::printedList() const {
  const bool sires = ranking_.side == Register::Sires;
  // The member is reached through this-> because the local variable hides its name.
  const QStringList captions = this->captions();
  return {.title = (sires ? tr("Sires for %1") : tr("Dams for %1")).arg(text(ranking_.chosen)),
          .subtitle = tr("Ranked by the litter's coefficient of inbreeding over %1 generations, lowest first")
                          .arg(ranking_.generations),
          .columns = {{captions[kName], "NAME", 2.6},
                      {captions[kCoefficient], "COI", 1.0, Qt::AlignRight},
                      {captions[kCommon], "COMMON", 1.2, Qt::AlignRight},
                      {captions[kLargest], "LARGEST", 2.7}}};
}

void Tmates_form::beforePrinting() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  describeMates(pedigrees_->lookup(), ranking_, ranking_.mates.size());
  QApplication::restoreOverrideCursor();
}

}  // namespace tobrin
