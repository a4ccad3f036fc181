object Label1: TLabel
  Left = 100
  Top = 10
  Width = 300
  Height = 40
  Alignment = taRightJustify
  Caption = 'Loaded'
end
