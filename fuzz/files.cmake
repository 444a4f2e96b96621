# Harnesses of the program's own files, settings and libraries.
