INSERT INTO NYOMTATVANY (ID_NYOMTATVANY, NEV, JELZO, ALLOMANY) VALUES (15, 'Látogatási és eseménynapló', 1, 'Reports\nappali_esemenynaplo_havi.fr3');

@PROC NAPPLAI_ESEMNYNAPLO_HAVI
