# Prints the element paths of a project file in document order with their
# text, one "path=text" a line, as Python's ElementTree reads them.
import sys
import xml.etree.ElementTree as ET


def walk(node, path):
    here = path + "/" + node.tag
    text = (node.text or "").strip()
    print(here + "=" + text if len(node) == 0 else here)
    for child in node:
        walk(child, here)


walk(ET.parse(sys.argv[1]).getroot(), "")
