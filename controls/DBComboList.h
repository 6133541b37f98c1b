#pragma once
// TDBComboList: a pick-only list of one text field of a dataset's rows,
// each with its integer id (see DBComboBase.h), where one row must be
// chosen: the user at login (NEV / ID_DOLGOZO of the employees), the
// document type, the client's ICD code. Over an empty dataset it shows no
// entry and selectID is 0.

#include "DBComboBase.h"

class TDBComboList : public TDBComboBase {
  Q_OBJECT

 public:
  explicit TDBComboList(QWidget* parent = nullptr);
  ~TDBComboList() override;
};
