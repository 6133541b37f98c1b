INSERT INTO NYOMTATVANY VALUES (11,'Gondozási és eseménynapló', 1, 'Reports\esemenynaplo_2018.fr3');

@STUB GET_GONDOZASI_ESEMENYNAPLO
