#pragma once
// The one instance of a form another form opens: the global one made at
// start-up, or, where there is none (a test that made only the caller), one
// of the caller's own, made when first needed and owned by the caller.
//
//   TformNaploAdatlap* TformNaplo::Sheet() {
//     return GlobalOrOwn(formNaploAdatlap, ownSheet_, this);
//   }

class QWidget;

// `own` is the caller's member for it: a plain pointer or a QPointer.
template <class T, class Own>
T* GlobalOrOwn(T* global, Own& own, QWidget* parent) {
  if (global) return global;
  if (!own) own = new T(parent);
  return own;
}
