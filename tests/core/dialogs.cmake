# The common dialogs: message box, confirmation, busy and progress windows,
# period chooser.
core_test(tst_dialogs)
