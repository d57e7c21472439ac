// Keyed archiving of a 1,000-record list against bare property-list work on the same
// tree: in memory (encode and decode only) and through a file (written atomically
// by both, as every write of the app is). The round trip in memory is also measured
// against bare libplist (the baseline the archive was first held to) writing and
// reading the same tree; main() prints the medians' ratios.

#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchSupport.h"
#include "base/Files.h"
#include "base/KeyedArchiver.h"

namespace {

using base::Coder;

// makeList() builds this many records and checkCount() holds each decoded list to the same number.
constexpr int kRecords = 1000;

// Shaped like a doctor record: texts, numbers, a flag and a nested list.
struct Record : base::Archivable {
  // className() returns this same constant, so the name is spelt in one place.
  static constexpr std::string_view kClassName = "Record";
  std::string pid, name, hospital, department, title, photo;
  std::int64_t patients = 0;
  std::int64_t age = 0;
  double score = 0;
  bool certified = false;
  std::vector<std::string> skills;

  std::string className() const override { return std::string(kClassName); }
  // The keys here must match those in initWithCoder(). The benchmarks compare only the number of
  // records, so a key changed on one side alone could lose a field without failing a run.
  void encodeWithCoder(Coder& coder) const override {
    coder.encode("pid", pid);
    coder.encode("name", name);
    coder.encode("hospital", hospital);
    coder.encode("department", department);
    coder.encode("title", title);
    coder.encode("photo", photo);
    coder.encode("patients", patients);
    coder.encode("age", age);
    coder.encode("score", score);
    coder.encode("certified", certified);
    // The strings are wrapped in one property-list value, so the list is written as a plain array
    // and not as archived objects like the records of RecordList.
    coder.encode("skills", base::Value(skills));
  }
  // Builds a new record from the coder by the keys encodeWithCoder() wrote. It is static because
  // no object exists yet when decoding begins.
  static std::shared_ptr<Record> initWithCoder(const Coder& coder) {
    auto record = std::make_shared<Record>();
    record->pid = coder.decodeString("pid");
    record->name = coder.decodeString("name");
    record->hospital = coder.decodeString("hospital");
    record->department = coder.decodeString("department");
    record->title = coder.decodeString("title");
    record->photo = coder.decodeString("photo");
    record->patients = coder.decodeInteger("patients");
    record->age = coder.decodeInteger("age");
    record->score = coder.decodeDouble("score");
    record->certified = coder.decodeBool("certified");
    // An element that is not a string is passed over, so a damaged list gives fewer skills and not
    // a failed record.
    for (const auto& skill : coder.decodeArray("skills"))
      if (skill.is_string()) record->skills.push_back(skill.get<std::string>());
    return record;
  }
};

// The root object of the archive. It hands its records to the coder as objects, so encoding the
// list leads on to Record::encodeWithCoder() and decoding it to Record::initWithCoder(). The plain
// baselines use this type only as a container and never call its coder methods.
struct RecordList : base::Archivable {
  static constexpr std::string_view kClassName = "RecordList";
  std::vector<std::shared_ptr<Record>> records;

  std::string className() const override { return std::string(kClassName); }
  void encodeWithCoder(Coder& coder) const override { coder.encode("records", records); }
  static std::shared_ptr<RecordList> initWithCoder(const Coder& coder) {
    auto list = std::make_shared<RecordList>();
    list->records = coder.decodeObjects<Record>("records");
    return list;
  }
};

// The data depends on the index alone, so each benchmark works on equal input. Record 7 gets pid
// "100007", 127 patients, age 37, a score of 4.5 + 2 / 10 = 4.7 and no certificate, since 7 is
// odd. The hospital, department, title and skills are the same in each record.
RecordList makeList() {
  RecordList list;
  for (int i = 0; i < kRecords; ++i) {
    auto record = std::make_shared<Record>();
    record->pid = std::to_string(100000 + i);
    record->name = "医生" + std::to_string(i);
    record->hospital = "北京协和医院";
    record->department = "心血管内科";
    record->title = "主任医师";
    record->photo = "http://img.example.com/avatar/" + std::to_string(i) + ".jpg";
    record->patients = 120 + i;
    // Ages run from 30 to 59 and then start over, so record 30 is 30 years old again.
    record->age = 30 + i % 30;
    record->score = 4.5 + (i % 5) / 10.0;
    record->certified = i % 2 == 0;
    record->skills = {"高血压", "冠心病", "心律失常"};
    list.records.push_back(std::move(record));
  }
  return list;
}

// The bare baseline: the same fields straight into and out of a property-list tree.
std::string bareEncode(const RecordList& list) {
  // The root is a bare array of dictionaries, with no class names or object wrapper; bareDecode()
  // relies on that shape.
  base::Value array = base::Value::array();
  for (const auto& r : list.records) {
    base::Value dict = base::Value::object();
    dict["pid"] = r->pid;
    dict["name"] = r->name;
    dict["hospital"] = r->hospital;
    dict["department"] = r->department;
    dict["title"] = r->title;
    dict["photo"] = r->photo;
    dict["patients"] = r->patients;
    dict["age"] = r->age;
    dict["score"] = r->score;
    dict["certified"] = r->certified;
    dict["skills"] = base::Value(r->skills);
    array.push_back(std::move(dict));
  }
  // A failed encoding becomes an empty string, which BM_BarePlistToData reports as an error.
  return base::binaryPropertyList(array).value_or("");
}

// Reads the tree bareEncode() writes, using the same keys. Bytes that do not parse, or whose root
// is not an array, give an empty list, which then fails checkCount().
RecordList bareDecode(const std::string& bytes) {
  RecordList list;
  auto tree = base::propertyListFromBytes(bytes);
  if (!tree || !tree->is_array()) return list;
  for (const auto& dict : *tree) {
    auto r = std::make_shared<Record>();
    r->pid = base::stringMember(dict, "pid");
    r->name = base::stringMember(dict, "name");
    r->hospital = base::stringMember(dict, "hospital");
    r->department = base::stringMember(dict, "department");
    r->title = base::stringMember(dict, "title");
    r->photo = base::stringMember(dict, "photo");
    r->patients = base::integerValue(base::member(dict, "patients"));
    r->age = base::integerValue(base::member(dict, "age"));
    r->score = base::doubleValue(base::member(dict, "score"));
    r->certified = base::boolValue(base::member(dict, "certified"));
    // Applies the same string test as Record::initWithCoder(), so both decoders do like work for
    // each skill.
    for (const auto& skill : base::member(dict, "skills"))
      if (skill.is_string()) r->skills.push_back(skill.get<std::string>());
    list.records.push_back(std::move(r));
  }
  return list;
}

// The baseline of the round trip: the same tree through libplist's own API and binary codec.
std::string libplistEncode(const RecordList& list) {
  // Nodes added to a dictionary or an array belong to that container from then on, so none of them
  // is freed on its own here.
  plist_t array = plist_new_array();
  for (const auto& r : list.records) {
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "pid", plist_new_string(r->pid.c_str()));
    plist_dict_set_item(dict, "name", plist_new_string(r->name.c_str()));
    plist_dict_set_item(dict, "hospital", plist_new_string(r->hospital.c_str()));
    plist_dict_set_item(dict, "department", plist_new_string(r->department.c_str()));
    plist_dict_set_item(dict, "title", plist_new_string(r->title.c_str()));
    plist_dict_set_item(dict, "photo", plist_new_string(r->photo.c_str()));
    // The cast to unsigned loses nothing for this data: patients run from 120 to 1119 and ages
    // from 30 to 59.
    plist_dict_set_item(dict, "patients", plist_new_uint(static_cast<uint64_t>(r->patients)));
    plist_dict_set_item(dict, "age", plist_new_uint(static_cast<uint64_t>(r->age)));
    plist_dict_set_item(dict, "score", plist_new_real(r->score));
    plist_dict_set_item(dict, "certified", plist_new_bool(r->certified));
    plist_t skills = plist_new_array();
    for (const auto& skill : r->skills) plist_array_append_item(skills, plist_new_string(skill.c_str()));
    plist_dict_set_item(dict, "skills", skills);
    plist_array_append_item(array, dict);
  }
  char* bytes = nullptr;
  uint32_t length = 0;
  plist_to_bin(array, &bytes, &length);
  // The bytes are copied before libplist's buffer is released. If no buffer came back, the null
  // pointer is replaced so that the string is not built from null.
  std::string out(bytes ? bytes : "", length);
  plist_to_bin_free(bytes);
  // Freeing the root frees the whole tree under it, including each dictionary and skills array.
  plist_free(array);
  return out;
}

// The pointer libplist returns refers to text inside the node, so it is copied into a string that
// outlives the tree. The length is passed along, so no scan for a terminator is needed. A null
// pointer gives an empty string.
std::string libplistString(plist_t dict, const char* key) {
  uint64_t length = 0;
  const char* text = plist_get_string_ptr(plist_dict_get_item(dict, key), &length);
  return text ? std::string(text, length) : std::string();
}

RecordList libplistDecode(const std::string& bytes) {
  RecordList list;
  plist_t root = nullptr;
  // The root starts as null and stays so when the bytes cannot be parsed; the empty list returned
  // then fails checkCount().
  plist_from_bin(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
  if (!root) return list;
  const uint32_t count = plist_array_get_size(root);
  for (uint32_t i = 0; i < count; ++i) {
    // The dictionary is borrowed from the root and must not be freed by itself.
    plist_t dict = plist_array_get_item(root, i);
    auto r = std::make_shared<Record>();
    r->pid = libplistString(dict, "pid");
    r->name = libplistString(dict, "name");
    r->hospital = libplistString(dict, "hospital");
    r->department = libplistString(dict, "department");
    r->title = libplistString(dict, "title");
    r->photo = libplistString(dict, "photo");
    uint64_t number = 0;
    plist_get_uint_val(plist_dict_get_item(dict, "patients"), &number);
    r->patients = static_cast<std::int64_t>(number);
    plist_get_uint_val(plist_dict_get_item(dict, "age"), &number);
    r->age = static_cast<std::int64_t>(number);
    plist_get_real_val(plist_dict_get_item(dict, "score"), &r->score);
    // libplist writes booleans through a byte pointer, so the value goes through this variable and
    // not straight into the bool field.
    uint8_t flag = 0;
    plist_get_bool_val(plist_dict_get_item(dict, "certified"), &flag);
    r->certified = flag != 0;
    plist_t skills = plist_dict_get_item(dict, "skills");
    for (uint32_t k = 0; k < plist_array_get_size(skills); ++k) {
      uint64_t length = 0;
      // The length comes from libplist together with the pointer. An item that yields no text is
      // skipped, like the non-string elements in the other two decoders.
      if (const char* text = plist_get_string_ptr(plist_array_get_item(skills, k), &length))
        r->skills.emplace_back(text, length);
    }
    list.records.push_back(std::move(r));
  }
  // Can be freed now because the records hold copies of all texts and numbers and no pointers into
  // the tree.
  plist_free(root);
  return list;
}

// The process id in the name keeps two runs at the same time from overwriting or deleting each
// other's files. The name stays the same within a run, so main() can find the folder again to
// remove it.
std::filesystem::path benchFolder() {
  return std::filesystem::temp_directory_path() / ("archive-bench-" + std::to_string(::getpid()));
}

// Creates the folder when needed, and does nothing to one that is already there. The file itself
// is not created, only its path returned.
std::filesystem::path benchFile(const char* name) {
  std::filesystem::create_directories(benchFolder());
  return benchFolder() / name;
}

// Compares the number of records and not their fields. Callers pass 0 when decoding gave no list,
// so a failed decode is reported like a short one.
void checkCount(benchmark::State& state, std::size_t count) {
  if (count != static_cast<std::size_t>(kRecords)) state.SkipWithError("records lost on the way");
}

void BM_KeyedArchiverToData(benchmark::State& state) {
  // Built before the loop, so making the records is not timed.
  RecordList list = makeList();
  for (auto _ : state) {
    auto data = base::KeyedArchiver::archivedDataWithRootObject(list);
    benchmark::DoNotOptimize(data);
    if (!data || data->empty()) state.SkipWithError("the list was not archived");
  }
}
BENCHMARK(BM_KeyedArchiverToData)->Unit(benchmark::kMillisecond);

void BM_BarePlistToData(benchmark::State& state) {
  RecordList list = makeList();
  for (auto _ : state) {
    auto data = bareEncode(list);
    benchmark::DoNotOptimize(data);
    if (data.empty()) state.SkipWithError("the list was not written");
  }
}
BENCHMARK(BM_BarePlistToData)->Unit(benchmark::kMillisecond);

void BM_KeyedArchiverFromData(benchmark::State& state) {
  base::Bytes data = *base::KeyedArchiver::archivedDataWithRootObject(makeList());
  // Reported beside the time so that the size of the archive can be set against that of the bare
  // property list, which BM_BarePlistFromData reports under the same name.
  state.counters["bytes"] = static_cast<double>(data.size());
  for (auto _ : state) {
    auto list = base::KeyedArchiver::unarchiveObjectWithData<RecordList>(data);
    checkCount(state, list ? list->records.size() : 0);
  }
}
BENCHMARK(BM_KeyedArchiverFromData)->Unit(benchmark::kMillisecond);

void BM_BarePlistFromData(benchmark::State& state) {
  std::string data = bareEncode(makeList());
  state.counters["bytes"] = static_cast<double>(data.size());
  for (auto _ : state) checkCount(state, bareDecode(data).records.size());
}
BENCHMARK(BM_BarePlistFromData)->Unit(benchmark::kMillisecond);

void BM_KeyedArchiverToFile(benchmark::State& state) {
  RecordList list = makeList();
  // The path is made before the loop, so creating the folder is not timed. Each pass then replaces
  // the same file.
  auto file = benchFile("list.arch");
  for (auto _ : state)
    if (!base::KeyedArchiver::archiveRootObject(list, file)) state.SkipWithError("write failed");
}
BENCHMARK(BM_KeyedArchiverToFile)->Unit(benchmark::kMillisecond);

void BM_BarePlistToFile(benchmark::State& state) {
  // Encoding stays inside the loop below, because archiveRootObject() on the other side also has
  // to encode before it writes.
  RecordList list = makeList();
  auto file = benchFile("list.plist");
  for (auto _ : state)
    if (!base::files::writeAtomically(file, bareEncode(list))) state.SkipWithError("write failed");
}
BENCHMARK(BM_BarePlistToFile)->Unit(benchmark::kMillisecond);

void BM_KeyedArchiverFromFile(benchmark::State& state) {
  auto file = benchFile("list.arch");
  // Writes its own input and does not count on BM_KeyedArchiverToFile having run, so it also works
  // when selected alone.
  if (!base::KeyedArchiver::archiveRootObject(makeList(), file)) state.SkipWithError("write failed");
  for (auto _ : state) {
    auto list = base::KeyedArchiver::unarchiveObjectWithFile<RecordList>(file);
    checkCount(state, list ? list->records.size() : 0);
  }
}
BENCHMARK(BM_KeyedArchiverFromFile)->Unit(benchmark::kMillisecond);

void BM_BarePlistFromFile(benchmark::State& state) {
  auto file = benchFile("list.plist");
  if (!base::files::writeAtomically(file, bareEncode(makeList()))) state.SkipWithError("write failed");
  // Reading the file and decoding it are timed together, to match unarchiveObjectWithFile(). A
  // file that cannot be read is passed on as an empty string.
  for (auto _ : state) checkCount(state, bareDecode(base::files::read(file).value_or("")).records.size());
}
BENCHMARK(BM_BarePlistFromFile)->Unit(benchmark::kMillisecond);

// Round trips in memory: write the list, read it back.
void BM_KeyedArchiverRoundTrip(benchmark::State& state) {
  RecordList list = makeList();
  for (auto _ : state) {
    auto data = base::KeyedArchiver::archivedDataWithRootObject(list);
    // Decoding is tried only if archiving gave data; otherwise the null list counts as 0 records
    // and the run is marked as failed.
    auto back = data ? base::KeyedArchiver::unarchiveObjectWithData<RecordList>(*data) : nullptr;
    checkCount(state, back ? back->records.size() : 0);
  }
}
// The three round trips are repeated equally often, since main() sets their times against each
// other.
BENCHMARK(BM_KeyedArchiverRoundTrip)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_BarePlistRoundTrip(benchmark::State& state) {
  RecordList list = makeList();
  for (auto _ : state) checkCount(state, bareDecode(bareEncode(list)).records.size());
}
BENCHMARK(BM_BarePlistRoundTrip)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_LibplistRoundTrip(benchmark::State& state) {
  RecordList list = makeList();
  // The encoded bytes live only within this expression, so allocating and freeing them is timed
  // too, as in the bare property-list round trip.
  for (auto _ : state) checkCount(state, libplistDecode(libplistEncode(list)).records.size());
}
BENCHMARK(BM_LibplistRoundTrip)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  auto times = bench::runSelected(&argc, argv);
  if (!times) return 1;
  auto& ms = *times;
  // These keys are the function names given to BENCHMARK, so renaming a round-trip function means
  // changing its key here.
  const double archive = ms["BM_KeyedArchiverRoundTrip"], ours = ms["BM_BarePlistRoundTrip"],
               libplist = ms["BM_LibplistRoundTrip"];
  // All three times must be positive, which keeps both divisions valid. With a selection that
  // leaves one out, no summary is printed.
  if (archive > 0 && ours > 0 && libplist > 0)
    std::printf("\nround trip of %d records (medians): keyed archive %.2f ms, bare property list %.2f ms, "
                "bare libplist %.2f ms; archive / libplist %.2fx, archive / bare property list %.2fx\n",
                kRecords, archive, ours, libplist, archive / libplist, archive / ours);
  // With an error code, a failed clean-up does not throw and leaves the exit status alone. A
  // folder that was never created, as when no file benchmark ran, is not an error.
  std::error_code ec;
  std::filesystem::remove_all(benchFolder(), ec);
  return 0;
}
