# Every dialog of the client forms left by Esc, its close button, Enter and
# "Rendben".
clients_test(tst_clientdialogcancel)
