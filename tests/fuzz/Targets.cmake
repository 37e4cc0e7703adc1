# The fuzz targets: <Name>Fuzz.cpp builds fuzz_<name>, seeded from corpus/<name>.
set(QDG_FUZZ_TARGETS Ini History Codec Detect Edits Chapters PlaceRecord Sentences ShownText)
