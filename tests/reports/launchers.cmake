# The report launchers of the main window: care hours and event diaries.
reports_test(tst_esemenynaplo LauncherFixture.h)
reports_test(tst_gondozasiorak LauncherFixture.h)
