INSERT INTO NYOMTATVANY VALUES (17,'Gondozási és eseménynapló', 1, 'Reports\esemenynaplo_2020.fr3');

@PROC GET_GONDOZASI_ESEMENYNAPLO
