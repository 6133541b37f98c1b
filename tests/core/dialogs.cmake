# The common dialogs: message box, confirmation, busy and progress windows,
# period chooser.
core_test(tst_dialogs)
# Every dialog of the core that answers its caller, left by Esc, its close
# button, Enter and "Rendben".
core_test(tst_dialogcancel)
