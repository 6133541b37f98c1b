# The client register, the client data sheet with its diagnosis-code and
# subsidy periods, and the name history.
clients_test(tst_ugyfel)
clients_test(tst_ugyfeladatlap)
