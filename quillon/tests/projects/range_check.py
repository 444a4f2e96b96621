# Prints the rows of a survey-range file as Python's csv module reads them
# from GBK text, one row a line with fields joined by "|".
import csv
import sys

with open(sys.argv[1], encoding="gbk", newline="") as f:
    for row in csv.reader(f):
        print("|".join(row))
