/*
 * Holds the demo's people in constant tables and looks them up by id. Colleagues sit in one array,
 * while the demo doctor and the expert are separate records that only the wider lookup reaches.
 * The name lookup goes through that wider lookup, which falls back to the colleague search. The
 * lookups return pointers into static data, so callers neither free them nor see them change.
 */
#include "demo/DemoRoster.h"

#include <algorithm>
#include <iterator>

namespace {

// In the order the relation list gives them: the four the chats know (their cards open from
// a chat), then those from 10001.
constexpr DemoPerson kColleagues[] = {
    {"10087", "李医生", "副主任医师", "心内科", "示例市第一人民医院", "示例市", "13800000087", 1, 6,
     "擅长心律失常的诊治。"},
    {"10088", "陈明", "副主任医师", "内分泌科", "示例市第二人民医院", "示例市", "13800000001", 1, 2,
     "擅长糖尿病及甲状腺疾病的诊治。"},
    {"10089", "赵示例", "住院医师", "呼吸内科", "示例市第二人民医院", "示例市", "13800000002", 0, 0, ""},
    {"10090", "Anna Lee", "主治医师", "全科", "示例市国际医院", "示例市", "13800000090", 0, 4,
     "Family medicine, English and Chinese."},
    {"10001", "李明", "主任医师", "心内科", "北京协和医院", "北京", "13900010001", 1, 12,
     "从事心血管内科临床工作二十余年，擅长冠心病介入治疗。"},
    {"10002", "王芳", "副主任医师", "内分泌科", "上海瑞金医院", "上海", "13900010002", 0, 3,
     "擅长糖尿病、甲状腺疾病的诊治。"},
    {"10003", "张伟", "主治医师", "心内科", "北京协和医院", "北京", "13900010003", 1, 0, ""},
    {"10004", "刘洋", "住院医师", "神经内科", "四川大学华西医院", "成都", "13900010004", 1, 5,
     "关注脑血管病的早期识别与康复。"},
    {"10005", "黄敏", "主任医师", "儿科", "广州市妇女儿童医疗中心", "广州", "13900010005", 0, 8,
     "擅长儿童哮喘及过敏性疾病。"},
    // The demo doctor's city, enough for two pages of "同城医友".
    {"10006", "刘畅", "主治医师", "心内科", "示例市第一人民医院", "示例市", "13900010006", 1, 2, ""},
    {"10007", "孙磊", "副主任医师", "骨科", "示例市第一人民医院", "示例市", "13900010007", 1, 4,
     "擅长脊柱微创手术。"},
    {"10008", "陈静", "主治医师", "儿科", "示例市妇幼保健院", "示例市", "13900010008", 0, 3,
     "擅长儿童呼吸道疾病。"},
    {"10009", "周宁", "住院医师", "心内科", "示例市第二人民医院", "示例市", "13900010009", 0, 0, ""},
    {"10010", "吴昊", "主任医师", "普外科", "示例市第一人民医院", "示例市", "13900010010", 1, 7, ""},
    {"10011", "郑丽", "主治医师", "妇产科", "示例市妇幼保健院", "示例市", "13900010011", 0, 1, ""},
    {"10012", "冯涛", "副主任医师", "消化内科", "示例市第二人民医院", "示例市", "13900010012", 1, 0, ""},
    {"10013", "何珊", "住院医师", "皮肤科", "示例市中医院", "示例市", "13900010013", 0, 0, ""},
    {"10014", "许强", "主治医师", "眼科", "示例市第一人民医院", "示例市", "13900010014", 1, 2, ""},
    {"10015", "韩雪", "主治医师", "心内科", "示例市中医院", "示例市", "13900010015", 0, 1, ""},
    {"10016", "杨帆", "副主任医师", "神经外科", "示例市第二人民医院", "示例市", "13900010016", 1, 5, ""},
    {"10017", "朱琳", "住院医师", "急诊科", "示例市第一人民医院", "示例市", "13900010017", 0, 0, ""},
    {"10018", "秦川", "主治医师", "泌尿外科", "示例市中医院", "示例市", "13900010018", 1, 0, ""},
    {"10019", "尤佳", "主任医师", "肿瘤科", "示例市第二人民医院", "示例市", "13900010019", 0, 9, ""},
    {"10020", "施南", "主治医师", "口腔科", "示例市口腔医院", "示例市", "13900010020", 1, 1, ""},
    {"10021", "曹阳", "住院医师", "放射科", "示例市第一人民医院", "示例市", "13900010021", 1, 0, ""},
};

// Kept out of kColleagues, so colleague("10086") gives null while person("10086") finds this
// record.
constexpr DemoPerson kDemoDoctorPerson = {DemoRoster::kDemoDoctor, "王示例", "主治医师", "心内科", "示例市第一人民医院",
                                          "示例市", "13800000000", 1, 0, "擅长高血压、冠心病的诊治。"};
constexpr DemoPerson kExpertPerson = {DemoRoster::kExpert, "赵专家", "主任医师", "心血管内科", "示例市第一人民医院",
                                      "示例市", "13800000003", 1, 0, ""};

}  // namespace

namespace DemoRoster {

// The span views the static array itself, so it stays valid for the whole run and shows the rows
// in table order.
std::span<const DemoPerson> colleagues() { return kColleagues; }

const DemoPerson* colleague(std::string_view id) {
  // A linear scan, because the rows are not sorted by id: 10090 is followed by 10001, which a
  // binary search could not cope with. The string_view makes == compare the characters, not the
  // pointers.
  const auto found = std::find_if(std::begin(kColleagues), std::end(kColleagues),
                                  [id](const DemoPerson& one) { return id == one.id; });
  return found == std::end(kColleagues) ? nullptr : &*found;
}

const DemoPerson* person(std::string_view id) {
  // Neither this id nor the expert's is in kColleagues, so the order of the three lookups does not
  // affect the result.
  if (id == kDemoDoctorPerson.id) return &kDemoDoctorPerson;
  if (id == kExpertPerson.id) return &kExpertPerson;
  return colleague(id);
}

std::string nameOf(std::string_view id) {
  const DemoPerson* one = person(id);
  // An unknown id has no record to read, so the null check must come before the name is taken.
  return one ? one->name : std::string();
}

std::string anonymousNameOf(std::string_view id) {
  constexpr std::size_t kShownDigits = 3;
  // Works on the id's text alone, without a lookup, so an id nobody has still gets a name: "10087"
  // gives "匿名医生087". The size test keeps the subtraction from wrapping below zero, and an id of
  // three characters or fewer is used whole.
  return "匿名医生" + std::string(id.size() > kShownDigits ? id.substr(id.size() - kShownDigits) : id);
}

}  // namespace DemoRoster
