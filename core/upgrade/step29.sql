INSERT INTO NYOMTATVANY (ID_NYOMTATVANY, NEV, JELZO, ALLOMANY) VALUES (10, 'Aktív ellátottak listája', 1, 'Reports\aktivellatott.fr3');
