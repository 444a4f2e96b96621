# Harnesses of the readers that take angles from outside: the laser range
# finder's replies and the lists of points and control pairs.
