# Harnesses of the stakeout settings and lists and of the line and tower imports.
# The tasks' settings files, curve point lists, the curve list's settings and
# geophysical pegs; tower and line libraries drawn and selected by rectangle.
files_fuzz(stakeout LIBS quillon_core)
