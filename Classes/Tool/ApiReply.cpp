#include "Tool/ApiReply.h"

int ApiReply::code(const base::Value& reply) { return base::intValue(base::member(reply, "code")); }

bool ApiReply::isSuccess(const base::Value& reply) { return reply.is_object() && code(reply) == 0; }

std::string ApiReply::message(const base::Value& reply) { return base::stringMember(reply, "msg"); }
