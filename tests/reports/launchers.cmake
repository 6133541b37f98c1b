# The report launchers of the main window: care hours and event diaries.
reports_test(tst_esemenynaplo LauncherFixture.h)
reports_test(tst_gondozasiorak LauncherFixture.h)
# The order of the people the printouts list, swept over every printout.
reports_test(tst_nyomtatasisorrend LauncherFixture.h)
# Every launcher behind the busy window, with no read transaction open while
# a window waits for the user.
reports_test(tst_riportinditas LauncherFixture.h DayCareFixture.h)
# Every printout on the data of a service of some size, page by page.
reports_test(tst_nyomtatvanyok LauncherFixture.h DayCareFixture.h StatFixture.h)
