-- A purchase's quantities are the text "lives:gold", but databases made before the column was
-- text hold them in an integer column, which refuses that text (or, without strict mode, keeps
-- only its lives). The column becomes text; quantities stored before keep their digits.
ALTER TABLE purchases MODIFY howManyPurchased VARCHAR(255);
