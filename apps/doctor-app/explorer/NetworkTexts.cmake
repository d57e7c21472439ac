# Writes OUT, a header listing the application's texts that tell of a network failure, read
# from the texts headers under CLASSES (each subsystem's *Texts.h, Tool/ToolTexts.h among
# them): every text that speaks of the network ("网络") or of its absence ("无网"). On the
# embedded demo the network is up, so the explorer takes any of them on a screen for a fault;
# read from the sources, the list follows them by itself.
#
#   cmake -DCLASSES=DIR -DOUT=FILE -P NetworkTexts.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/TextsHeader.cmake)
write_texts_header(${OUT} kNetworkTexts "a network failure" "网络|无网")
