#pragma once
// Told by the certificates screen how the doctor's certification ended.

class CertifyViewController;

class CertifyViewControllerDelegate {
 public:
  virtual ~CertifyViewControllerDelegate() = default;
  virtual void certifyViewController(CertifyViewController& /*screen*/, bool /*success*/) {}
};
