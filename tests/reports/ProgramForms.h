#pragma once
// The program's windows as the user meets them, for the tests that sweep
// every form: the main window, then every other form and data module, made
// on the open dm in the program's order (urlapok), each into its global;
// all freed, and the globals cleared, with the fixture.
//
//   dm_ = testdb::openDm(testdb::copyOfUpgraded("x"));
//   forms_ = std::make_unique<ProgramForms>();
//   for (QDialog* d : forms_->Dialogs()) ...

#include <QDialog>
#include <QList>
#include <QObject>
#include <memory>

#include "Fomenu.h"
#include "Udmd.h"
#include "Udmfr.h"
#include "Udml.h"
#include "Urlapok.h"

class ProgramForms {
 public:
  ProgramForms() : main_(urlapok::CreateMainWindow()), modules_(std::make_unique<QObject>()) {
    urlapok::CreateForms(modules_.get());
  }
  ~ProgramForms() {
    urlapok::FreeForms();
    modules_.reset();  // dmfr, dml and dmd
    dmd = nullptr;
    dml = nullptr;
    dmfr = nullptr;
  }
  ProgramForms(const ProgramForms&) = delete;
  ProgramForms& operator=(const ProgramForms&) = delete;

  TformFomenu* Main() const { return main_; }
  // The dialogs the main window owns: every form but itself, in the order
  // the program made them.
  QList<QDialog*> Dialogs() const {
    return main_->findChildren<QDialog*>(Qt::FindDirectChildrenOnly);
  }

 private:
  TformFomenu* main_;                 // takes the other forms with it
  std::unique_ptr<QObject> modules_;  // owns dmfr, dml and dmd
};
