# Reads a delimited text file (GBK) with the csv module and prints its rows,
# fields joined by "|", one line each.
# usage: csv_dump.py FILE DELIMITER
import csv, sys

with open(sys.argv[1], encoding='gbk', newline='') as f:
    for row in csv.reader(f, delimiter=sys.argv[2]):
        sys.stdout.buffer.write(('|'.join(row) + '\n').encode('utf-8'))
