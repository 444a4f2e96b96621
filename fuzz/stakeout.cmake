# Harnesses of the stakeout settings and lists and of the line and tower imports.
