# Harnesses of the map, drawing and picture readers and of the decoder stream.
