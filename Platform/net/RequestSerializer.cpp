/*
 * Assembles Request values and sends nothing. Each build copies the stored headers and time-out,
 * so changing the serializer later leaves requests already built as they were.
 */
#include "net/RequestSerializer.h"

#include "net/FormEncoding.h"

namespace net {

void RequestSerializer::setValue(const std::string& value, const std::string& header) {
  setHeader(headers_, header, value);
}

Request RequestSerializer::request(const std::string& method, const std::string& url,
                                   const base::Value& parameters) const {
  Request request;
  request.method = method;
  request.headers = headers_;
  request.timeout = timeout_;
  std::string encoded = form::encode(parameters);
  if (method == "GET" || method == "HEAD" || method == "DELETE") {
    request.url = form::appendQuery(url, encoded);
  } else {
    request.url = url;
    request.body = std::move(encoded);
    // An empty result means the stored headers named no type; one set through setValue is kept.
    if (request.header("Content-Type").empty())
      request.setHeader("Content-Type", "application/x-www-form-urlencoded");
  }
  return request;
}

Request RequestSerializer::multipartRequest(const std::string& url, const base::Value& parameters,
                                            std::vector<FilePart> files) const {
  MultipartForm form;
  form.appendFields(parameters);
  for (auto& file : files) form.appendFile(std::move(file));
  Request request;
  request.method = "POST";
  request.url = url;
  request.headers = headers_;
  request.timeout = timeout_;
  // The type must come from the same form as the body, because a multipart type names the boundary
  // that separates the parts. It is set after the stored headers are copied in, which would
  // otherwise overwrite it.
  request.setHeader("Content-Type", form.contentType());
  request.body = form.body();
  return request;
}

}  // namespace net
