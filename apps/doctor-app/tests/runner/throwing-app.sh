#!/bin/sh
# A stand-in for doctor-app whose walk shows what its transcript expects while a task throws
# out to its run loop, as the loop logs it.
echo "screen"
echo "run loop: a task threw: boom" >&2
