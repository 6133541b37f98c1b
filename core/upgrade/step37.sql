INSERT INTO NYOMTATVANY (ID_NYOMTATVANY, NEV, JELZO, ALLOMANY) VALUES (16, 'Látogatási és eseménynapló', 1, 'Reports\nappali_esemenynaplo_eves.fr3');

@PROC NAPPLAI_ESEMNYNAPLO_EVES
