/*
 * Describes five grid screens purely as data and finds one by its form name. The definitions are
 * built on the first request and then handed out by reference, so the pointers a search returns
 * stay good while the program runs. A further list needs only another entry among the definitions.
 */
#include "screens/lists/lookup_lists.h"

namespace tobrin {
namespace {

using enum NavigatorButton;

// Shared by every list but the vets', which adds Last.
const std::vector<NavigatorButton> kListButtons = {Prior, Next, Insert, Delete, Edit, Post, Refresh};

std::vector<GridDefinition> definitions() {
  std::vector<GridDefinition> lists;

  // The acquired-from list always reads in alphabetical order: its table keeps the ACQ_LIST
  // tag selected whenever it is open.
  lists.push_back({.formName = "acquiredlist_form",
                   .title = "Acquired List",
                   .table = "Obtained",
                   .navigator = kListButtons,
                   .helpForm = "helpacquire_form"});
  lists.push_back({.formName = "breedlist_form",
                   .title = "Breed List",
                   .table = "Breed",
                   .navigator = kListButtons,
                   .helpForm = "helpbreed_form"});
  // "disp" is shown as its file declares it, whatever fields that file has.
  lists.push_back({.formName = "statuslist_form",
                   .title = "Status List",
                   .table = "Disp",
                   .navigator = kListButtons,
                   .helpForm = "helpstatus_form"});
  // Each column pairs a field with its heading: the heading can be reworded freely, the field name
  // must stay as the table has it.
  lists.push_back({.formName = "vendorlist_form",
                   .title = "Vendor List",
                   .table = "Vend",
                   .columns = {{"NAME", "Vendors Name"},
                               {"PHONE", "Phone #"},
                               {"ADD1", "Address"},
                               {"CITY", "City"},
                               {"STATE", "State"},
                               {"ZIP", "Zip Code"},
                               {"MILES", "Miles"}},
                   .titledColumns = true,
                   .navigator = kListButtons,
                   .wide = true});
  // The address field is ADD here but ADD1 for the vendors, so the two column sets cannot be
  // shared.
  lists.push_back({.formName = "vetlist_form",
                   .title = "Veterinarian and or Clinic  List",
                   .table = "Vets",
                   .columns = {{"NAME", "Veterinarinarian or Clinic Name"},
                               {"PHONE", "Phone #"},
                               {"ADD", "Address"},
                               {"CITY", "City"},
                               {"STATE", "State"},
                               {"ZIP", "Zip Code"},
                               {"MILES", "Miles"},
                               {"COMMENTS", "Comments"}},
                   .titledColumns = true,
                   .navigator = {Prior, Next, Last, Insert, Delete, Edit, Post, Refresh},
                   .wide = true});
  return lists;
}

}  // namespace

// The vector is never changed once built; adding to it later could move its elements and leave
// earlier pointers dangling.
const std::vector<GridDefinition>& lookupLists() {
  static const std::vector<GridDefinition> lists = definitions();
  return lists;
}

// Compares exactly, case included: "Vetlist_form" finds nothing. The loop variable has to stay a
// reference, since its address is what the caller gets.
const GridDefinition* lookupList(const QString& formName) {
  for (const GridDefinition& list : lookupLists())
    if (list.formName == formName) return &list;
  return nullptr;
}

}  // namespace tobrin
