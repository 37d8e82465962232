/*
 * Fills a list window with one row per dog from a single result, kennel_, which the on-screen
 * cells and the printed subtitle both read. The constructor only wires up the content callbacks,
 * so the list has no rows until listKennel() refreshes the pedigree cache, computes the means and
 * shows the content again.
 */
#include "screens/mates/kinship_form.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QLabel>
#include <QTableView>

#include "data/pedigree/pedigree_cache.h"
#include "screens/machine/shell.h"
#include "ui/message_box.h"
#include "ui/named.h"

namespace tobrin {
namespace {

// The order here is the column order of captions(), cell() and printedList(), so a new column goes
// into all of them, before kKinshipColumns, which then stays the count (now 3).
enum KinshipColumn { kDog, kRegister, kMean, kKinshipColumns };

QStringList captions() { return {Tkinship_form::tr("Dog"), Tkinship_form::tr("Register"), Tkinship_form::tr("Mean kinship")}; }

QString cell(const DogKinship& dog, int column) {
  switch (column) {
    case kDog:
      return QString::fromStdString(dog.name);
    case kRegister:
      return dog.side == Register::Sires ? Tkinship_form::tr("Sire") : Tkinship_form::tr("Dam");
    case kMean:
      return QString::fromStdString(percentText(dog.mean));
    default:
      return {};
  }
}

}  // namespace

Tkinship_form::Tkinship_form(Shell& shell, PedigreeCache& pedigrees, QWidget* parent)
    : ComputedListWindow(shell, QStringLiteral("kinship_form"), QStringLiteral("helpkinship_form"), parent),
      pedigrees_(pedigrees) {
  setWindowTitle(tr("Kennel diversity"));
  // The callbacks read kennel_ at each call, so a replaced result needs no new setContent(), only
  // showContent().
  setContent({.rows = [this] { return static_cast<int>(kennel_.dogs.size()); },
              .captions = captions,
              .cell = [this](int row, int column) { return cell(kennel_.dogs[static_cast<size_t>(row)], column); },
              .rightAligned = {kMean}});
}

void Tkinship_form::listKennel() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Status status = pedigrees_.refresh(shell().data());
  const int generations = coiGenerations();
  // Emptied before computing, so a failure cannot leave the previous ranking on show.
  kennel_ = KennelKinship();
  kennel_.generations = generations;
  if (status.ok()) {
    Result<KennelKinship> kennel = meanKinships(pedigrees_.registers(), pedigrees_.lookup(), generations);
    if (kennel.ok())
      kennel_ = std::move(*kennel);
    else
      status = kennel.status();
  }
  showContent(kKinshipColumns);
  QApplication::restoreOverrideCursor();
  setValueText(heading(), tr("Each breeding dog of the dam and sire registers with its mean kinship to all of them, "
                             "itself included, over %1 generations, lowest first. The dogs at the top are the least "
                             "related to the kennel as a whole: they carry the genes it holds least of.")
                              .arg(generations));
  // Told only after the wait cursor is restored, so the message does not appear under it.
  if (!status.ok()) showFailure(this, status);
}

ListColumnsSpec Tkinship_form::printedList() const {
  // Qualified because the local variable hides the function of the same name, even within its own
  // initializer.
  const QStringList captions = tobrin::captions();
  return {.title = tr("Kennel diversity"),
          .subtitle = tr("Mean kinship of each breeding dog over %1 generations, lowest first").arg(kennel_.generations),
          .columns = {{captions[kDog], "NAME", 3.5},
                      {captions[kRegister], "REGISTER", 1.2},
                      {captions[kMean], "MEAN", 1.4, Qt::AlignRight}}};
}

}  // namespace tobrin
