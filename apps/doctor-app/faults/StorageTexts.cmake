# Writes OUT, a header listing the application's texts that tell of its storage failing, read
# from the texts headers under CLASSES (each subsystem's *Texts.h): every text that names the
# phone's storage ("存储") or keeping what the doctor has ("保存") together with a word of its
# failing ("无法", "失败", "不足", "已满", "损坏", "丢失"), but for a permission ("权限": a picture the
# photo album may not take). A write that fails is told in words that name storage: the faults
# pass takes these for them, and the list follows the sources by itself.
#
#   cmake -DCLASSES=DIR -DOUT=FILE -P StorageTexts.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../explorer/TextsHeader.cmake)
write_texts_header(${OUT} kStorageTexts "the storage failing" "存储|保存" "无法|失败|不足|已满|损坏|丢失" EXCEPT "权限")
