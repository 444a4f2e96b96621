# Writes a ".shc" colour configuration: CP936 bytes in TEXT columns, the
# per-field tables in the order the lookups rely on.
import sqlite3
import sys

path, colour_field = sys.argv[1], int(sys.argv[2])
db = sqlite3.connect(path)
db.text_factory = bytes
c = db.cursor()
c.execute("create table ColorConfig (ColorFiledIndex integer)")
c.execute("insert into ColorConfig values (?)", (colour_field,))
c.execute("create table FiledConfig (FiledIndex integer, FiledType integer, FiledName text)")
for i, (kind, name) in enumerate([(0, "id"), (4, "名称"), (2, "val")]):
    c.execute("insert into FiledConfig values (?, ?, cast(? as text))", (i, kind, name.encode("gbk")))
tables = {
    0: [("1", 255), ("7", 65280), ("9", 16711680)],
    1: [("AB", 111), ("O'Neil", 222), ("林地", 333)],
    2: [("12.50", 444), ("12.5", 555), ("3", 666)],
}
for index, rows in tables.items():
    c.execute("create table [%d] (Filed text, Color integer)" % index)
    for value, colour in rows:
        c.execute("insert into [%d] values (cast(? as text), ?)" % index, (value.encode("gbk"), colour))
db.commit()
db.close()
